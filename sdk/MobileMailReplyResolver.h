#pragma once
// Turns a mail server's result code into a mail platform result: "1" is a success of
// (api_name, code); any other code an error of (api_name, code, text), the text being
// the code's text, the code and ")" ("密碼錯誤(code:-9)"), also logged as the error
// "[<api_name>] <text>".

#include <string>

namespace sdk {

class MobileMailReplyResolver {
 public:
  static void DoResolve(const std::string& api_name, const std::string& code);
  // The error text of `code`.
  static std::string ErrorText(const std::string& code);
};

}  // namespace sdk
