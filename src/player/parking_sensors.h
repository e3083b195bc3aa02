// The car's parking sensors: at parking pace, rays from the bumper of the end the car is moving
// towards (the rear when reversing, the front when creeping forwards) measure the nearest thing
// within `range`; the beeper beeps faster the nearer it is, and without a pause at the last
// `solidBelow` metres, like a real car's. Silent when the player's sound volume is off. The
// distances are read by the HUD's SensorBar.
#pragma once
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace kb {

class ParkingSensors : public Component {
 public:
  Ref<AudioSource> beeper;    // one-shot beeps, on the effects group
  float range = 2.0f;         // metres from the bumper
  float parkingSpeed = 3.0f;  // m/s: faster than this the sensors are off
  float slowest = 0.6f;       // seconds between beeps at the edge of range
  float fastest = 0.12f;      // and close up
  float solidBelow = 0.3f;    // metres: beeps back to back

  void update() override;

  // The nearest obstacle ahead of the front and behind the rear bumper, in metres; range or
  // more when nothing is in range or that end is not watched.
  float front() const { return front_; }
  float rear() const { return rear_; }
  // Beeps sounded since the car was made (none while the sound is off).
  int beeps() const { return beeps_; }

 private:
  float measure(float end) const;  // end: +1 the front bumper, -1 the rear
  bool soundOn() const;

  float front_ = 1e9f, rear_ = 1e9f;
  float sinceBeep_ = 0.0f;
  int beeps_ = 0;
};

}  // namespace kb
