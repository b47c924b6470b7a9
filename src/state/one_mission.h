// One record of the mission catalogue.
//
// The record format is shared by every mission type the game has ever had,
// so it carries fields (star messages, intro cameras, the secondary type)
// that the drift-track missions of the catalogue leave at their constructor
// values. Drift-track missions read star1 (drift-point target), star2 and
// star3 (bonus percentages), opt1 (laps), opt2 (time limit in seconds), opt3
// (non-zero: car damage on), line1 (track name), coin (base reward) and
// spotId (track number 1..8).
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

class OneMission {
 public:
  int32_t Id = 1;
  std::string strType;
  int32_t Type = 0;
  bool HasSB = false;
  int32_t TypeSB = 0;
  float star3 = 0;
  float star2 = 0;
  float star1 = 0;
  std::string starmsg;
  std::string starunite;
  std::string starsigne3 = "<=";
  std::string starsigne2 = "<=";
  std::string introCam1;
  std::string introCam2;
  std::string introCam3;
  float opt1 = 0;
  float opt2 = 0;
  float opt3 = 0;
  std::string line1;
  std::string line2;
  int32_t coin = 0;
  int32_t spotId = 0;
  bool traffic = false;

  friend bool operator==(const OneMission&, const OneMission&) = default;
};

}  // namespace vantrel
