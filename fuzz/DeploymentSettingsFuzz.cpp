// Deployment settings: the bytes as a --config file laid over the shipped data/deployment.json,
// and as a settings text on its own; then every lookup the game makes of them.
#include "FuzzSupport.h"
#include "platform/store/DeploymentSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  sf::DeploymentSettings::Load(fuzz::WriteScratch("config.json", data, size));
  const sf::DeploymentSettings alone = sf::DeploymentSettings::FromText(fuzz::Text(data, size), "fuzz input");
  for (const sf::DeploymentSettings* s : {&sf::DeploymentSettings::Current(), &alone}) {
    for (const char* net : {"admob", "applovin", "videonet", "missing"}) {
      const sf::AdNetworkSettings& n = s->Network(net);
      for (const char* kind : {"banner", "interstitial", "rewarded", "native", "default", "game"}) {
        (void)n.Id(kind);
        const sf::AdKindBehaviour b = n.Behaviour(kind);
        // The simulated networks draw against this chance: it must be a probability.
        if (!(b.fillProbability >= 0.0 && b.fillProbability <= 1.0)) __builtin_trap();
      }
    }
    (void)s->PromoDescriptorUrl("SelfCrossPromo");
  }
  return 0;
}
