#include "platform/java/Value.h"

#include <cstdio>

#include "platform/core/Numbers.h"

namespace java {

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "boolean";
    case Kind::Int: return "int";
    case Kind::Long: return "long";
    case Kind::Float: return "float";
    case Kind::Double: return "double";
    case Kind::String: return "String";
    case Kind::Bytes: return "byte[]";
    case Kind::Strings: return "String[]";
    case Kind::Object: return "Object";
  }
  return "?";
}

bool IsReference(Kind kind) {
  return kind == Kind::String || kind == Kind::Bytes || kind == Kind::Strings || kind == Kind::Object;
}

namespace {
[[noreturn]] void CastFailure(const Value& v, Kind wanted) {
  throw Exception("java.lang.ClassCastException", v.TypeName() + " cannot be cast to " + KindName(wanted));
}

void Quote(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}
}  // namespace

bool Value::AsBool() const {
  if (auto* p = std::get_if<bool>(&data_)) return *p;
  CastFailure(*this, Kind::Bool);
}

std::int32_t Value::AsInt() const {
  if (auto* p = std::get_if<std::int32_t>(&data_)) return *p;
  CastFailure(*this, Kind::Int);
}

std::int64_t Value::AsLong() const {
  if (auto* p = std::get_if<std::int64_t>(&data_)) return *p;
  CastFailure(*this, Kind::Long);
}

float Value::AsFloat() const {
  if (auto* p = std::get_if<float>(&data_)) return *p;
  CastFailure(*this, Kind::Float);
}

double Value::AsDouble() const {
  if (auto* p = std::get_if<double>(&data_)) return *p;
  CastFailure(*this, Kind::Double);
}

std::string Value::AsString() const {
  if (IsNull()) return {};
  if (auto* p = std::get_if<std::string>(&data_)) return *p;
  CastFailure(*this, Kind::String);
}

ByteArray Value::AsBytes() const {
  if (IsNull()) return {};
  if (auto* p = std::get_if<ByteArray>(&data_)) return *p;
  CastFailure(*this, Kind::Bytes);
}

StringArray Value::AsStrings() const {
  if (IsNull()) return {};
  if (auto* p = std::get_if<StringArray>(&data_)) return *p;
  CastFailure(*this, Kind::Strings);
}

Object Value::AsObject() const {
  if (IsNull()) return {};
  if (auto* p = std::get_if<Object>(&data_)) return *p;
  CastFailure(*this, Kind::Object);
}

std::string Value::TypeName() const {
  if (auto* p = std::get_if<Object>(&data_)) return p->className();
  return KindName(kind());
}

std::string Value::ToString() const {
  std::string out;
  switch (kind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return std::get<bool>(data_) ? "true" : "false";
    case Kind::Int: return core::FormatInt(std::get<std::int32_t>(data_));
    case Kind::Long: return core::FormatInt(std::get<std::int64_t>(data_)) + "L";
    case Kind::Float: return core::FormatFloat(std::get<float>(data_)) + "f";
    case Kind::Double: return core::FormatDouble(std::get<double>(data_));
    case Kind::String: Quote(out, std::get<std::string>(data_)); return out;
    case Kind::Bytes: return "byte[" + std::to_string(std::get<ByteArray>(data_).size()) + "]";
    case Kind::Strings: {
      out = "{";
      bool first = true;
      for (const auto& s : std::get<StringArray>(data_)) {
        if (!first) out += ", ";
        first = false;
        Quote(out, s);
      }
      return out + "}";
    }
    case Kind::Object: {
      const Object& o = std::get<Object>(data_);
      return o.className() + "@" + std::to_string(o.id());
    }
  }
  return out;
}

namespace detail {
void ResultMismatch(const std::string& className, const std::string& method, bool isStatic, const Value& result,
                    Kind expected) {
  throw Exception("java.lang.NoSuchMethodError", std::string("no ") + (isStatic ? "static " : "") + "method '" +
                                                     method + "' returning " + KindName(expected) + " in class " +
                                                     className + " (it returns " + result.TypeName() + ")");
}
}  // namespace detail

}  // namespace java
