/*
 * Drives the test network once a frame and turns its state into overlay boxes and texts.
 * frameStart lets due events run, advances the presentation, passes presses to the close control,
 * then pauses or resumes the game to match; buildOverlay draws from the resulting state. Positions
 * are framebuffer pixels with y growing downwards, and most sizes are fractions of the screen, so
 * one layout serves portrait and landscape. Backgrounds are appended before what lies on them.
 */
#include "platform/adnetwork/ad_screen.h"

#include <algorithm>
#include <string_view>

#include "platform/adnetwork/ad_network.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"

namespace kb {

namespace {
const glm::vec4 kBannerBack{0.11f, 0.23f, 0.37f, 1.0f};
const glm::vec4 kBadge{0.98f, 0.80f, 0.18f, 1.0f};
const glm::vec4 kCoverBack{0.05f, 0.07f, 0.10f, 1.0f};
const glm::vec4 kCard{0.16f, 0.32f, 0.52f, 1.0f};
const glm::vec4 kRewardCard{0.13f, 0.45f, 0.27f, 1.0f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kMuted{0.70f, 0.75f, 0.82f, 1.0f};
const glm::vec4 kBarBack{0.25f, 0.28f, 0.33f, 1.0f};
constexpr std::string_view kBannerLine = "Test Ad: a banner from the test network";

OverlayText text(std::string s, PixelRect r, float size, glm::vec4 colour, bool bold = false,
                 HAlign h = HAlign::Centre) {
  OverlayText t;
  t.text = std::move(s);
  t.rect = r;
  t.fontSize = size;
  t.colour = colour;
  t.bold = bold;
  t.hAlign = h;
  t.vAlign = VAlign::Middle;
  return t;
}

OverlayRect box(PixelRect r, glm::vec4 colour) {
  OverlayRect o;
  o.rect = r;
  o.colour = colour;
  return o;
}

// The right and bottom edges are outside, so adjacent rectangles never both contain a point.
bool inside(const PixelRect& r, glm::vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
}
}  // namespace

// The network is a shared service: the screen keeps it alive as long as it draws it.
AdScreen::AdScreen(Engine& engine) : network_(engine.service<AdNetwork>().shared_from_this()) {}

PixelRect AdScreen::closeControl(glm::vec2 size) {
  // The side is 9% of the shorter screen side but at least 48 pixels: 1280x720 gives 64.8, while
  // 400x800 would give 36 and gets 48.
  const float s = std::max(48.0f, std::min(size.x, size.y) * 0.09f);
  return {size.x - s - 16.0f, 16.0f, s, s};
}

void AdScreen::frameStart(Engine& engine) {
  // Without a renderer framebuffer_ keeps its initial 1280x720, so the close control still has a
  // place to be pressed.
  if (auto* render = engine.findService<RenderSystem>())
    framebuffer_ = glm::vec2(render->framebufferSize());
  network_->dispatcher().advanceTo(engine.time().realTime);
  network_->advance(engine.time().unscaledDeltaTime);
  if (network_->fullScreen()) takePresses(engine);
  // fullScreen() is asked again because a press may just have closed the advertisement; the game
  // then resumes in this same frame.
  cover(engine, network_->fullScreen());
}

void AdScreen::takePresses(Engine& engine) {
  Input* input = engine.findService<Input>();
  if (!input) return;
  const glm::vec2 screen = input->screenSize();
  // Presses come in the input's screen units and the control is in framebuffer pixels. With a
  // 640x360 screen and a 1280x720 framebuffer the scale is 2, so a press at (610, 20) lands at
  // (1220, 40), inside the control. A zero-sized screen gets scale 1 to avoid dividing by zero.
  const glm::vec2 scale = screen.x > 0 && screen.y > 0 ? framebuffer_ / screen : glm::vec2(1.0f);
  const PixelRect close = closeControl(framebuffer_);
  for (const InputEvent& e : input->frameEvents()) {
    const bool press = (e.kind == InputEvent::Kind::Pointer && e.button == 0 && e.down) ||
                       (e.kind == InputEvent::Kind::Touch && e.phase == TouchPhase::Began);
    const bool back = e.kind == InputEvent::Kind::Key && e.key == KeyCode::Escape && e.down;
    // No check is needed here: viewerClose ignores a press that comes too early, and a second one
    // in the same frame after the advertisement has gone.
    if ((press && inside(close, e.position * scale)) || back) network_->viewerClose();
  }
}

void AdScreen::cover(Engine& engine, bool covered) {
  // Only a change goes further; otherwise releaseAll would let go of held keys on every frame.
  if (covered == covered_) return;
  covered_ = covered;
  engine.setCovered(covered);
  engine.service<AudioSystem>().setCovered(covered);
  // Whatever was held when the advertisement came up or went away is let go, so the game does
  // not see a key or a finger the player used on the advertisement.
  if (Input* input = engine.findService<Input>()) input->releaseAll();
}

void AdScreen::buildOverlay(glm::vec2 size, std::vector<OverlayItem>& out) {
  addBanners(size, out);
  if (network_->fullScreen()) addFullScreen(size, out);
}

float AdScreen::topBannerHeight(glm::vec2 size) {
  float h = 0.0f;
  // Top banners all start at y 0 and overlap rather than stack, so the tallest gives the height.
  network_->forEachBanner([&](BannerView& b) {
    if (b.drawn() && b.position() == AdPosition::Top)
      h = std::max(h, BannerView::heightFor(b.size(), size.y));
  });
  return h;
}

void AdScreen::addBanners(glm::vec2 size, std::vector<OverlayItem>& out) {
  // The callback runs with the network's mutex_ held, so it must not call network methods that
  // lock it, such as loads() or createBanner().
  network_->forEachBanner([&](BannerView& b) {
    if (!b.drawn()) return;
    const float h = BannerView::heightFor(b.size(), size.y);
    const float y = b.position() == AdPosition::Top ? 0.0f : size.y - h;
    out.push_back(box({0, y, size.x, h}, kBannerBack));
    const float badge = h * 0.5f;
    out.push_back(box({h * 0.25f, y + h * 0.25f, badge * 1.4f, badge}, kBadge));
    out.push_back(text("Ad", {h * 0.25f, y + h * 0.25f, badge * 1.4f, badge}, badge * 0.7f,
                       kCoverBack, true));
    // The line keeps to the strip on a narrow (portrait) screen: its size follows the width
    // left beside the badge, at about 0.6 of the size per character.
    const float x = h * 0.25f + badge * 1.7f;
    const float room = std::max(0.0f, size.x - x - h * 0.25f);
    // For a strip 60 high and 400 wide the badge is 30, x is 66 and room is 319; the 39 characters
    // then allow about 13.6 instead of the usual 24. At a width of 1280 the limit of 24 applies.
    const float font = std::min(h * 0.4f, room / (kBannerLine.size() * 0.6f));
    out.push_back(text(std::string(kBannerLine), {x, y, room, h}, font, kWhite, false,
                       HAlign::Left));
  });
}

// Called for each drawn frame, so the string is rebuilt only when the whole second changes. The
// initial -1 makes the first call build it.
const std::string& AdScreen::countdownText(int seconds) {
  if (seconds != countdownShown_) {
    countdownShown_ = seconds;
    countdownText_ = "Reward in " + std::to_string(seconds) + " s";
  }
  return countdownText_;
}

void AdScreen::addFullScreen(glm::vec2 size, std::vector<OverlayItem>& out) {
  // Needs a presentation to be up; buildOverlay checks that before calling.
  const AdNetwork::Showing& s = *network_->showing();
  const bool rewarded = s.ad->format() == AdFormat::Rewarded;
  const float u = std::min(size.x, size.y);
  out.push_back(box({0, 0, size.x, size.y}, kCoverBack));
  const PixelRect card{size.x * 0.1f, size.y * 0.18f, size.x * 0.8f, size.y * 0.5f};
  out.push_back(box(card, rewarded && s.rewardGiven ? kRewardCard : kCard));
  out.push_back(text("Test Ad", {card.x, card.y + card.h * 0.08f, card.w, card.h * 0.3f}, u * 0.1f,
                     kWhite, true));
  out.push_back(text(rewarded ? "Rewarded video" : "Interstitial",
                     {card.x, card.y + card.h * 0.42f, card.w, card.h * 0.2f}, u * 0.05f, kWhite));
  out.push_back(text(s.ad->unitId(), {card.x, card.y + card.h * 0.7f, card.w, card.h * 0.15f},
                     u * 0.03f, kMuted));
  if (rewarded) {
    const PixelRect bar{card.x, card.y + card.h + u * 0.05f, card.w, u * 0.03f};
    out.push_back(box(bar, kBarBack));
    // Capped at 1 because elapsed keeps growing after the reward, until the advertisement is
    // closed. At 3 of 6 seconds the bar is half full.
    const float done = static_cast<float>(std::min(1.0, s.elapsed / AdNetwork::kRewardedLength));
    out.push_back(box({bar.x, bar.y, bar.w * done, bar.h}, kBadge));
    const PixelRect line{card.x, bar.y + bar.h + u * 0.02f, card.w, u * 0.08f};
    // Until the reward, adding 0.999 before the cast rounds the seconds up: 2.3 left shows 3, and
    // exactly 2.0 shows 2.
    if (s.rewardGiven)
      out.push_back(
          text("Reward earned! Close the ad to collect it.", line, u * 0.05f, kWhite, true));
    else
      out.push_back(text(countdownText(static_cast<int>(network_->countdown() + 0.999)), line,
                         u * 0.05f, kWhite));
  }
  const PixelRect close = closeControl(size);
  if (network_->closable()) {
    out.push_back(box(close, kWhite));
    out.push_back(text("X", close, close.h * 0.6f, kCoverBack, true));
  } else if (!rewarded) {
    // The 2.5 s wait is shown as three steps: "3" until 1.5 s are left, "2" until 0.5, then "1". A
    // rewarded video draws nothing here before it is closable, as its countdown stands under the
    // card.
    const double left = AdNetwork::kInterstitialCloseAfter - s.elapsed;
    out.push_back(box(close, kBarBack));
    out.push_back(text(left > 1.5   ? "3"
                       : left > 0.5 ? "2"
                                    : "1",
                       close, close.h * 0.5f, kMuted, true));
  }
}

}  // namespace kb
