// Ranges and forms a designer-set field must keep, given at registration:
//   t.field("mass", &Rigidbody::mass, checks::positive())
// The loader and the validator refuse a value outside them with the file, object path and field.
// A check takes the field's value and gives empty when it is sound, else what is wrong.
#pragma once
#include <cctype>
#include <cmath>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <type_traits>

#include "platform/core/load_context.h"

namespace kb::fieldcheck {

namespace detail {

inline std::string number(double v) {
  std::string text = std::to_string(v);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// Applies `test` to a number, or to each component of a vector.
template <class V, class Test>
std::string eachNumber(const V& value, Test test) {
  if constexpr (std::is_arithmetic_v<V>) {
    return test(static_cast<double>(value));
  } else {
    for (int i = 0; i < V::length(); ++i)
      if (std::string problem = test(static_cast<double>(value[i])); !problem.empty())
        return problem;
    return {};
  }
}

// A file name as a string, or as the name of a picture (anything with a `name`).
template <class V>
std::string nameOf(const V& value) {
  if constexpr (std::is_convertible_v<const V&, const std::string&>)
    return value;
  else
    return value.name;
}

}  // namespace detail

// Above 0 (masses, font sizes); for a vector, every component.
inline auto positive() {
  return [](const auto& value) {
    return detail::eachNumber(value, [](double v) {
      return v > 0.0 ? std::string() : "must be above 0, not " + detail::number(v);
    });
  };
}

// A length in metres: above 0 and no more than kMaxLength, beyond which nothing in a town is
// meant (a collider 1e30 wide swallows the whole level).
inline constexpr double kMaxLength = 1e4;
inline auto length() {
  return [](const auto& value) {
    return detail::eachNumber(value, [](double v) {
      if (!(v > 0.0)) return "must be above 0, not " + detail::number(v);
      if (v > kMaxLength)
        return "must be at most " + detail::number(kMaxLength) + " m, not " + detail::number(v);
      return std::string();
    });
  };
}

// 0 or above (drags).
inline auto notNegative() {
  return [](const auto& value) {
    return detail::eachNumber(value, [](double v) {
      return v >= 0.0 ? std::string() : "must not be negative, not " + detail::number(v);
    });
  };
}

// Strictly between `low` and `high` (a field of view).
inline auto between(double low, double high) {
  return [low, high](const auto& value) {
    return detail::eachNumber(value, [low, high](double v) {
      return v > low && v < high
                 ? std::string()
                 : "must be between " + detail::number(low) + " and " + detail::number(high) +
                       " (not included), not " + detail::number(v);
    });
  };
}

// A file name inside the assets folder: relative, with no ".." part and no backslash, so
// nothing outside the game's own files can be named. Empty means none.
inline auto assetName() {
  return [](const auto& value) -> std::string {
    const std::string name = detail::nameOf(value);
    if (name.empty()) return {};
    if (name.front() == '/')
      return "must name a file inside the assets folder, not an absolute path";
    if (name.find('\\') != std::string::npos) return "must use '/' between folders, not '\\'";
    std::size_t start = 0;
    while (start <= name.size()) {
      const std::size_t end = std::min(name.find('/', start), name.size());
      if (name.compare(start, end - start, "..") == 0)
        return "must name a file inside the assets folder (no \"..\")";
      start = end + 1;
    }
    return {};
  };
}

// An asset name as above that also names an existing file, looked up the way the game finds
// it: <assets>/<folder>/<name><extension>. A name `madeInCode` answers yes to needs no file (a
// picture the game draws itself). The file is looked up only when the validator gives the
// assets folder (LoadContext::assetRoot).
inline auto assetFile(std::string folder, std::string extension,
                      bool (*madeInCode)(const std::string&) = nullptr) {
  return [folder, extension, madeInCode](const auto& value, const LoadContext& ctx) -> std::string {
    if (std::string problem = assetName()(value); !problem.empty()) return problem;
    const std::string name = detail::nameOf(value);
    if (name.empty() || ctx.assetRoot().empty() || (madeInCode && madeInCode(name))) return {};
    const std::string relative = folder + "/" + name + extension;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ctx.assetRoot() / relative, ec))
      return "names " + relative + ", which is not in the assets folder";
    return {};
  };
}

// A web address the game opens: "https://" and a host, with no spaces or control characters.
inline auto httpsAddress() {
  return [](const std::string& value) -> std::string {
    static const std::string kScheme = "https://";
    const bool schemeOk = value.size() > kScheme.size() &&
                          value.compare(0, kScheme.size(), kScheme) == 0 &&
                          value[kScheme.size()] != '/';
    if (!schemeOk) return "must be an https address (\"https://host/...\"), not \"" + value + "\"";
    for (char c : value)
      if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ')
        return "must be an https address with no spaces or control characters";
    return {};
  };
}

// The name of a scene: scenes/<name>.json in the assets folder (as assetFile).
inline auto sceneName() {
  return assetFile("scenes", ".json");
}

}  // namespace kb::fieldcheck
