#pragma once
// The mail server's result codes, and the text that MobileMailReplyResolver puts
// before a code that is not a success.

#include <string_view>

namespace sdk {

struct MobileMailPlatformCode {
  static constexpr const char* Success = "1";
  static constexpr const char* OverTime = "-1";
  static constexpr const char* DBError = "-2";
  static constexpr const char* NotAllowIP = "-3";
  static constexpr const char* WrongCheckkey = "-4";
  static constexpr const char* WrongGameid = "-5";
  static constexpr const char* WrongChannel = "-6";
  static constexpr const char* WrongAccountFormat = "-7";
  static constexpr const char* NotAccountExist = "-8";
  static constexpr const char* WrongPassword = "-9";
  static constexpr const char* AccountLock = "-10";
  static constexpr const char* WrongsrcType = "-11";
  static constexpr const char* WrongPasswordFormat = "-12";
  static constexpr const char* AccountExist = "-13";
  static constexpr const char* SendMailFail = "-14";

  // The text before the code ("密碼錯誤(code:" for "-9"); "待解析的錯誤碼(code:" for
  // a code not in the table, Success included.
  static constexpr std::string_view TextOf(std::string_view code) {
    struct Entry {
      const char* code;
      const char* text;
    };
    constexpr Entry kTexts[] = {
        {OverTime, "驗證逾時(code:"},
        {DBError, "QV平台DB錯誤(code:"},
        {NotAllowIP, "非允許的IP(code:"},
        {WrongCheckkey, "驗証碼錯誤(code:"},
        {WrongGameid, "遊戲編碼錯誤(code:"},
        {WrongChannel, "無此登入管道(code:"},
        {WrongAccountFormat, "帳號格式錯誤(code:"},
        {NotAccountExist, "帳號不存在(code:"},
        {WrongPassword, "密碼錯誤(code:"},
        {AccountLock, "帳號已封鎖(code:"},
        {WrongsrcType, "登入管道錯誤(code:"},
        {WrongPasswordFormat, "密碼格式錯誤(code:"},
        {AccountExist, "帳號已存在(code:"},
        {SendMailFail, "發送信件失敗(code:"},
    };
    for (const Entry& e : kTexts)
      if (code == e.code) return e.text;
    return "待解析的錯誤碼(code:";
  }
};

}  // namespace sdk
