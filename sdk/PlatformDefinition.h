#pragma once
// The numeric platform ids of the SDK's login platforms.

#include <string>

namespace sdk {

enum class PlatformDefinition : int {
  test_one = -126,
  tester = 0,
  Facebook = 1,
  Yahoo = 2,
  Google = 3,
  Gamebase = 4,
  Bahamut = 5,
  Twitter = 6,
  Plurk = 7,
  Msn = 8,
  OneClick = 9,
  Quvane = 10,
  QvAccount = 11,
  XiaoMi = 12,
  Tolva = 13,
  Line = 14,
  Ostrel = 15,
  QuvaneByFacebook = 16,
  QuvaneByGoogle = 17,
  TelephoneVerify = 18,
  MobileMail = 19,
  NintendoSwitch = 20,
  UbitusNS = 20,
  GameCenter = 21,
  Dmm = 22,
};

// The enumerator's name ("NintendoSwitch" for 20), or the number for a value that
// has none.
std::string ToString(PlatformDefinition platform);

}  // namespace sdk
