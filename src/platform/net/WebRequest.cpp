#include "platform/net/WebRequest.h"

#include <fstream>
#include <iterator>

#include "platform/net/WebFetchImpl.h"

#include "platform/core/MainThreadQueue.h"
#include "platform/net/NetworkTape.h"

namespace sf {

WebRequest::WebRequest(Key, std::string url, std::string filePath)
    : url_(std::move(url)), filePath_(std::move(filePath)) {}

WebRequest::~WebRequest() {
  if (transfer_) transfer_->abandoned.store(true);
}

void WebRequest::OnDone(Callback fn) {
  if (isDone()) {
    if (fn) fn(*this);
    return;
  }
  callback_ = std::move(fn);
}

void WebRequest::Cancel() {
  callback_ = nullptr;
  if (transfer_) transfer_->abandoned.store(true);
}

void WebRequest::Finish(std::string error, long status, std::string body) {
  error_ = std::move(error);
  status_ = status;
  body_ = std::move(body);
  done_.store(true, std::memory_order_release);
  // Moved out first: the callback may drop the last other pointer to this request or set a new
  // callback.
  Callback cb = std::move(callback_);
  callback_ = nullptr;
  if (cb) cb(*this);
}

namespace detail {

void WebTransfer::Deliver(std::shared_ptr<WebTransfer> t, std::string error, long status, std::string body) {
  MainThreadQueue::PostArrival([t = std::move(t), error = std::move(error), status, body = std::move(body)]() mutable {
    Arrive(t, std::move(error), status, std::move(body));
  });
}

void WebTransfer::Arrive(const std::shared_ptr<WebTransfer>& t, std::string error, long status, std::string body) {
  if (t->abandoned.load()) return;
  // Held while the callback runs, which may drop every other pointer to the request.
  auto req = t->request.lock();
  if (!req) return;
  if (t->tapeId > 0 && NetworkTape::Recording()) {
    NetworkTape::Reply reply{status, error, body};
    if (!t->filePath.empty() && error.empty()) {  // a download's body is the file it became
      std::ifstream in(t->filePath, std::ios::binary);
      reply.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    NetworkTape::RecordReply(t->tapeId, reply);
  }
  req->Finish(std::move(error), status, std::move(body));
}

}  // namespace detail
}  // namespace sf
