/*
 * Builds the ad scene as JSON text and steps a test world through it. The scene goes in through
 * load, after which each deliver hands the waiting network events to the game. Starting the
 * network and filling the first adverts take separate rounds, so a test calls load, then
 * initialiseAndLoad, before it expects an advert.
 */
#include "ads_fixture.h"

#include "platform/services/app_services.h"

namespace kb::test {

std::string adsScene(const AdsSceneOptions& o) {
  std::string consent;
  // The text starts with a comma because it follows the last child below; left empty, the list
  // still closes as valid JSON.
  if (o.consentPanel)
    consent =
        R"(, {"name": "Consent", "components": [{"type": "ConcentAndPolicy", "consentPanel": "consentPanel",
                 "privacyPanel": "privacyPanel"}],
                 "children": [{"name": "ConsentPanel", "id": "consentPanel", "active": false},
                              {"name": "PrivacyPanel", "id": "privacyPanel", "active": false}]})";
  const std::string level =
      o.levelController ? R"({"name": "Level", "components": [{"type": "gameManager"}]},)" : "";
  return R"({"objects": [)" + level +
         R"({"name": "Ads", "components": [
                {"type": "AdsManager", "UnlockLevelPopup": "popup", "YourRewardIsHere": "reward"},
                {"type": "MobAdsNetwork", "PackageName": "com.example.kerbside",
                 "WebPage": "https://kerbside.example.com/rate", "InterstitialIds": )" +
         o.interstitialIds + R"(}],
              "children": [{"name": "UnlockLevelPopup", "id": "popup", "active": false},
                           {"name": "YourRewardIsHere", "id": "reward", "active": false})" +
         consent + R"(]}]})";
}

AdsWorld::AdsWorld(const AdNetworkConfig& ads) : w(ads) {
  // The lambda reads the flag at each query, so a test can flip it mid-run.
  w.engine().service<AppServices>().setReachability([this] { return online; });
}

void AdsWorld::load(const AdsSceneOptions& options) {
  w.addScene("Ads", adsScene(options));
  ASSERT_TRUE(w.loadScene("Ads"));
  w.frames(1);
}

void AdsWorld::deliver() {
  net().deliverAll();
  w.frames(1);
}

void AdsWorld::initialiseAndLoad() {
  deliver();  // the initialisation completes: the first loads start
  deliver();  // and end
}

bool AdsWorld::shown(const std::string& name) {
  // A missing object also counts as not shown, so a misspelt name satisfies EXPECT_FALSE.
  GameObject* o = w.findAny(name);
  return o && o->activeInHierarchy();
}

}  // namespace kb::test
