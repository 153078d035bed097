/*
 * Runs web transfers on one worker thread, started by the first submitted fetch, and runs probes
 * on the caller's thread. A fetch makes a request for the caller and a transfer for the worker,
 * linked so that dropping the request marks the transfer abandoned. The worker takes queued
 * transfers, drives them together through one libcurl multi handle, and posts each result to the
 * main thread. A mutex guards the queue and the stop flag, while the running jobs belong to the
 * worker thread alone. In a replay the tape supplies the results and the worker gets nothing.
 */
#include "platform/net/WebFetch.h"

#include <curl/curl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/net/NetworkTape.h"
#include "platform/net/WebFetchImpl.h"
#include "platform/store/AtomicFile.h"

namespace sf {
namespace {

using detail::WebTransfer;

void GlobalInit() {
  // Both the worker and a probe can get here first, from different threads; call_once makes the
  // later one wait until libcurl is set up.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One transfer as the worker runs it.
struct Job {
  std::shared_ptr<WebTransfer> t;
  CURL* easy = nullptr;
  std::string body;
  std::FILE* file = nullptr;
  // mkstemp fills in the final name; stays empty when the body is kept in memory.
  std::string tmpPath;
  std::size_t received = 0;
  bool overCap = false;
  std::string fileError;
  char errbuf[CURL_ERROR_SIZE] = {};
};

// Returning anything other than len makes libcurl end the transfer with CURLE_WRITE_ERROR. The
// reason is left in overCap or fileError, since that code alone does not tell the cases apart.
size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  size_t len = size * count;
  if (job->t && job->t->abandoned.load()) return 0;
  // Catches bodies whose length was not declared up front. A body of exactly maxBytes passes: with
  // a limit of 100 and 60 received, a chunk of 40 is taken and one of 41 is refused.
  if (job->received + len > job->t->options.maxBytes) {
    job->overCap = true;
    return 0;
  }
  job->received += len;
  if (job->file) {
    if (std::fwrite(data, 1, len, job->file) != len) {
      job->fileError = std::string("cannot write ") + job->tmpPath + ": " + std::strerror(errno);
      return 0;
    }
  } else {
    job->body.append(data, len);
  }
  return len;
}

// The handle keeps the raw job and errbuf pointers, so both must stay at the same address until
// the handle is cleaned up.
void ApplyOptions(CURL* e, const std::string& url, const WebFetchOptions& o, Job* job, char* errbuf) {
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
  // Keeps libcurl from using signals for its time-outs, which is not safe in a program with
  // several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Shiftform/" SHIFTFORM_VERSION);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, job);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
  // libcurl may fail without writing a message; an empty buffer then tells DescribeFailure that
  // there is no detail to add.
  errbuf[0] = '\0';
}

// Returns an empty string for success. The limit and file errors come first because OnData turns
// both into a plain write error, which would hide the real cause. A transfer that libcurl finished
// well still fails on its status: 404 gives "HTTP 404".
std::string DescribeFailure(CURLcode code, const Job& job, long status) {
  if (job.overCap || code == CURLE_FILESIZE_EXCEEDED)
    return "the response is larger than the limit of " + std::to_string(job.t->options.maxBytes) + " bytes";
  if (!job.fileError.empty()) return job.fileError;
  if (code != CURLE_OK) {
    std::string text = curl_easy_strerror(code);
    if (job.errbuf[0]) text += std::string(": ") + job.errbuf;
    return text;
  }
  if (status < 200 || status > 299) return "HTTP " + std::to_string(status);
  return {};
}

// Can be stopped and started again: a null multi_ means no thread is running, and the next Submit
// starts one.
class Worker {
public:
  ~Worker() { Stop(); }

  void Submit(std::shared_ptr<WebTransfer> t) {
    std::lock_guard lock(m_);
    if (!multi_) Start();
    incoming_.push_back(std::move(t));
    // Counted while the lock is held, so the worker cannot take the transfer and count it down
    // before it was counted up.
    ++active_;
    // A wakeup sent while the worker is not polling makes its next poll return at once, so work
    // queued just after the swap in Run does not wait.
    curl_multi_wakeup(multi_);
  }

  void Stop() {
    {
      std::lock_guard lock(m_);
      if (!multi_) return;
      stopping_ = true;
      curl_multi_wakeup(multi_);
    }
    // Joined without the lock, because Run takes it on every pass and would otherwise never get to
    // see stopping_. The multi handle is freed only afterwards, as the thread uses it without
    // locking.
    thread_.join();
    std::lock_guard lock(m_);
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
    incoming_.clear();
    // Jobs discarded at the end of Run and transfers still queued were not counted down one by
    // one, so the count is reset here.
    active_ = 0;
    stopping_ = false;
  }

  int Active() const { return active_.load(); }

private:
  // Called with m_ held. multi_ is set before the thread exists, so Run can read it without the
  // lock.
  void Start() {
    GlobalInit();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }

  void Run() {
    // Held by pointer so that a job keeps its address when the vector grows or shrinks; libcurl
    // holds pointers into it.
    std::vector<std::unique_ptr<Job>> jobs;
    for (;;) {
      std::vector<std::shared_ptr<WebTransfer>> fresh;
      {
        std::lock_guard lock(m_);
        if (stopping_) break;
        // Empties the queue in one step, so that Begin can open files and set up handles without
        // blocking Submit.
        fresh.swap(incoming_);
      }
      for (auto& t : fresh) Begin(t, jobs);

      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Copied out now: the message is no longer valid once Complete has removed the handle from
        // the multi.
        CURLcode result = msg->data.result;
        for (size_t i = 0; i < jobs.size(); ++i) {
          if (jobs[i]->easy != msg->easy_handle) continue;
          Complete(*jobs[i], result);
          jobs.erase(jobs.begin() + static_cast<long>(i));
          break;
        }
      }
      // Requests dropped by their owners: stop them now rather than at their time-out.
      for (size_t i = 0; i < jobs.size();) {
        if (jobs[i]->t->abandoned.load()) {
          Discard(*jobs[i]);
          --active_;
          jobs.erase(jobs.begin() + static_cast<long>(i));
        } else {
          ++i;
        }
      }
      // New work and Stop() wake the poll at once; the short wait while busy bounds how long a
      // dropped request keeps its connection.
      curl_multi_poll(multi_, nullptr, 0, jobs.empty() ? 1000 : 100, nullptr);
    }
    // Handles must leave the multi before Stop frees it. The owners of these requests hear
    // nothing.
    for (auto& j : jobs) Discard(*j);
  }

  void Begin(const std::shared_ptr<WebTransfer>& t, std::vector<std::unique_ptr<Job>>& jobs) {
    auto job = std::make_unique<Job>();
    job->t = t;
    // Dropped while still queued: nobody waits for a result, so it is only counted down.
    if (t->abandoned.load()) {
      --active_;
      return;
    }
    if (!t->filePath.empty()) {
      // In the target's own folder, so that the later rename stays within one file system and
      // replaces the target in a single step.
      job->tmpPath = t->filePath + ".part-XXXXXX";
      int fd = ::mkstemp(job->tmpPath.data());
      if (fd >= 0) job->file = ::fdopen(fd, "wb");
      if (!job->file) {
        // Saved before close and unlink, which may overwrite errno.
        std::string why = std::strerror(errno);
        if (fd >= 0) {
          ::close(fd);
          ::unlink(job->tmpPath.c_str());
        }
        Deliver(t, "cannot create a temporary file next to " + t->filePath + ": " + why, 0, {});
        return;
      }
    }
    job->easy = curl_easy_init();
    ApplyOptions(job->easy, t->url, t->options, job.get(), job->errbuf);
    curl_multi_add_handle(multi_, job->easy);
    jobs.push_back(std::move(job));
  }

  // Turns a finished transfer into its result. For a download the order is flush, close, rename,
  // and an error at one step skips the rename and removes the temporary file, so the target keeps
  // its old content.
  void Complete(Job& job, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error = DescribeFailure(code, job, status);
    // A cut-off body is no body; an error page (404) is kept for whoever wants to read it.
    if (code != CURLE_OK || job.overCap) job.body.clear();
    if (job.file) {
      // Synced to disk before the rename, so that a crash cannot leave the target's name on a file
      // whose data was never written.
      bool flushed = std::fflush(job.file) == 0 && ::fsync(::fileno(job.file)) == 0;
      if (std::fclose(job.file) != 0) flushed = false;
      job.file = nullptr;
      if (error.empty() && !flushed) error = "cannot finish writing " + job.tmpPath + ": " + std::strerror(errno);
      if (error.empty() && std::rename(job.tmpPath.c_str(), job.t->filePath.c_str()) != 0)
        error = "cannot move the download into " + job.t->filePath + ": " + std::strerror(errno);
      if (!error.empty()) ::unlink(job.tmpPath.c_str());
    }
    Release(job);
    Deliver(job.t, std::move(error), status, std::move(job.body));
  }

  // Drops a job without delivering anything. It does not touch active_; the caller has to account
  // for that.
  void Discard(Job& job) {
    if (job.file) {
      std::fclose(job.file);
      job.file = nullptr;
      ::unlink(job.tmpPath.c_str());
    }
    Release(job);
  }

  void Release(Job& job) {
    if (job.easy) {
      // libcurl requires a handle to be taken out of its multi before it is cleaned up.
      curl_multi_remove_handle(multi_, job.easy);
      curl_easy_cleanup(job.easy);
      job.easy = nullptr;
    }
  }

  void Deliver(const std::shared_ptr<WebTransfer>& t, std::string error, long status, std::string body) {
    WebTransfer::Deliver(t, std::move(error), status, std::move(body));
    // Counts down once the result is posted, so ActiveTransfers can reach 0 before the request's
    // callback has run.
    --active_;
  }

  std::mutex m_;
  CURLM* multi_ = nullptr;
  bool stopping_ = false;
  std::vector<std::shared_ptr<WebTransfer>> incoming_;
  std::atomic<int> active_{0};
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

// Common path of Get and DownloadToFile. A refused fetch still takes a tape number and gets its
// error by the same route as a network result, so callers have one way of failing to handle.
std::shared_ptr<WebRequest> WebFetch::Start(const std::string& url, const std::string& path, bool download,
                                            WebRequest::Callback onDone, const WebFetchOptions& options) {
  auto req = std::make_shared<WebRequest>(WebRequest::Key{}, url, path);
  auto t = std::make_shared<WebTransfer>();
  t->url = url;
  t->filePath = path;
  t->options = options;
  // A weak link: the transfer does not keep the request alive, so the caller must hold the
  // returned pointer for as long as it wants the result.
  t->request = req;
  req->transfer_ = t;
  req->OnDone(std::move(onDone));
  const auto kind = download ? NetworkTape::RequestKind::File : NetworkTape::RequestKind::Get;
  t->tapeId = NetworkTape::BeginRequest(kind, url);

  std::string refusal;
  if (!IsAllowedAddress(url)) {
    auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string("none") : url.substr(0, std::min<size_t>(colon, 16));
    Debug::LogWarning("Web fetch refused: only http and https addresses can be fetched (scheme \"" + scheme + "\").");
    refusal = "only http and https addresses can be fetched";
  } else if (download && (path.empty() || path.back() == '/')) {
    Debug::LogWarning("Download refused: it needs a file path to write to, got \"" + path + "\".");
    refusal = "a download needs a file path to write to";
  }
  if (NetworkTape::Replaying()) {
    // The recorded result, in the frame the session got it; a download becomes its file then.
    NetworkTape::AwaitReply(
        t->tapeId, kind, url,
        [t](NetworkTape::Reply r) {
          if (!t->filePath.empty() && r.error.empty() && !WriteFileAtomically(t->filePath, r.body, r.error))
            Debug::LogWarning("Replay: the download " + t->url + " was not written: " + r.error + ".");
          // The bytes are in the file by now; a live download also reports an empty body.
          if (!t->filePath.empty()) r.body.clear();
          WebTransfer::Arrive(t, std::move(r.error), r.status, std::move(r.body));
        },
        [t] { return t->Wanted(); });
  } else if (!refusal.empty()) {
    WebTransfer::Deliver(std::move(t), refusal, 0, {});
  } else {
    TheWorker().Submit(std::move(t));
  }
  return req;
}

bool WebFetch::IsAllowedAddress(const std::string& url) {
  auto startsWith = [&](const char* prefix) {
    size_t n = std::strlen(prefix);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

std::shared_ptr<WebRequest> WebFetch::Get(const std::string& url, WebRequest::Callback onDone,
                                          const WebFetchOptions& options) {
  return Start(url, "", false, std::move(onDone), options);
}

std::shared_ptr<WebRequest> WebFetch::DownloadToFile(const std::string& url, const std::string& path,
                                                     WebRequest::Callback onDone, const WebFetchOptions& options) {
  return Start(url, path, true, std::move(onDone), options);
}

namespace {

// What the probe reads of the response headers: the status of the response being read, and
// whether that response is the final one (not an interim 1xx, not a redirect that is followed).
struct ProbeHeaders {
  long status = 0;
  bool location = false;
  bool final = false;
};

// Stops the transfer at the end of the final response's headers: the status answers the probe,
// and a body that is large or slow to come must not turn that answer into "no response".
size_t OnProbeHeader(char* data, size_t size, size_t count, void* user) {
  auto* h = static_cast<ProbeHeaders*>(user);
  const size_t len = size * count;
  const std::string_view line(data, len);
  if (line.starts_with("HTTP/")) {
    const size_t sp = line.find(' ');
    // Takes the three characters after the first space: "HTTP/1.1 200 OK" gives 200. A status line
    // without a space counts as 0.
    h->status = sp == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(sp + 1, 3)).c_str(), nullptr, 10);
    // Each status line starts a new response, so a Location seen earlier in a redirect chain must
    // not count for a later 3xx that has none.
    h->location = false;
  } else if (len >= 9 && strncasecmp(data, "location:", 9) == 0) {
    h->location = true;
  } else if (line == "\r\n" || line == "\n") {
    const bool interim = h->status >= 100 && h->status < 200;
    // A 3xx without a Location gives libcurl nowhere to go, so it counts as the final answer.
    const bool followed = h->status >= 300 && h->status < 400 && h->location;
    if (!interim && !followed) {
      h->final = true;
      return 0;
    }
  }
  return len;
}

}  // namespace

WebProbeResult WebFetch::Probe(const std::string& url, const WebFetchOptions& options) {
  if (!IsAllowedAddress(url)) return {0, "only http and https addresses can be fetched"};
  // Numbered before the replay check, so that a recording and its replay number their probes
  // alike.
  const int id = NetworkTape::BeginRequest(NetworkTape::RequestKind::Probe, url);
  if (NetworkTape::Replaying()) {
    const NetworkTape::Reply r = NetworkTape::ReplayNow(id, NetworkTape::RequestKind::Probe, url);
    return {r.status, r.error};
  }
  const WebProbeResult out = AskNetwork(url, options);
  if (NetworkTape::Recording()) NetworkTape::RecordReply(id, {out.status, out.error, ""});
  return out;
}

WebProbeResult WebFetch::AskNetwork(const std::string& url, const WebFetchOptions& options) {
  WebProbeResult out;
  GlobalInit();
  Job job;  // counts the body against the cap and drops it
  job.t = std::make_shared<WebTransfer>();
  job.t->options = options;
  CURL* e = curl_easy_init();
  if (!e) {
    out.error = "cannot start a web request";
    return out;
  }
  ApplyOptions(e, url, options, &job, job.errbuf);
  ProbeHeaders headers;
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnProbeHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &headers);
  // Zero lifts the size limit set by ApplyOptions; otherwise a large declared length could fail
  // the probe before its headers end.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(0));  // no body is read
  CURLcode code = curl_easy_perform(e);
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &out.status);
  curl_easy_cleanup(e);
  // OnProbeHeader's deliberate stop looks like a write error; the final flag tells it from a real
  // one.
  if (code == CURLE_WRITE_ERROR && headers.final) {
    out.status = headers.status;
    code = CURLE_OK;
  }
  if (code != CURLE_OK) {
    out.error = DescribeFailure(code, job, out.status);
    // A failed chain may have left a status such as 302 here; callers are promised 0 when there is
    // an error.
    out.status = 0;
  }
  return out;
}

int WebFetch::ActiveTransfers() { return TheWorker().Active(); }

// Blocks until the worker thread has ended, and does nothing when no fetch has started it.
void WebFetch::Shutdown() { TheWorker().Stop(); }

}  // namespace sf
