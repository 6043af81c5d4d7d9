#include "sdk/PlatformDefinition.h"

#include <utility>

namespace sdk {

std::string ToString(PlatformDefinition platform) {
  using P = PlatformDefinition;
  static const std::pair<P, const char*> names[] = {
      {P::test_one, "test_one"},
      {P::tester, "tester"},
      {P::Facebook, "Facebook"},
      {P::Yahoo, "Yahoo"},
      {P::Google, "Google"},
      {P::Gamebase, "Gamebase"},
      {P::Bahamut, "Bahamut"},
      {P::Twitter, "Twitter"},
      {P::Plurk, "Plurk"},
      {P::Msn, "Msn"},
      {P::OneClick, "OneClick"},
      {P::Quvane, "Quvane"},
      {P::QvAccount, "QvAccount"},
      {P::XiaoMi, "XiaoMi"},
      {P::Tolva, "Tolva"},
      {P::Line, "Line"},
      {P::Ostrel, "Ostrel"},
      {P::QuvaneByFacebook, "QuvaneByFacebook"},
      {P::QuvaneByGoogle, "QuvaneByGoogle"},
      {P::TelephoneVerify, "TelephoneVerify"},
      {P::MobileMail, "MobileMail"},
      {P::NintendoSwitch, "NintendoSwitch"},
      {P::GameCenter, "GameCenter"},
      {P::Dmm, "Dmm"},
  };
  for (const auto& [p, name] : names)
    if (p == platform) return name;
  return std::to_string(static_cast<int>(platform));
}

}  // namespace sdk
