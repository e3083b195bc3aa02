// An ad request as the network takes it: keywords and string extras ("npa" = "1" asks for
// non-personalised advertising). Built with AdRequest::Builder, like a mobile SDK's request.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace kb {

struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;

  bool hasExtra(const std::string& key, const std::string& value) const {
    auto it = extras.find(key);
    return it != extras.end() && it->second == value;
  }

  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& addKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
  }
  Builder& addExtra(std::string key, std::string value) {
    request_.extras[std::move(key)] = std::move(value);
    return *this;
  }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

}  // namespace kb
