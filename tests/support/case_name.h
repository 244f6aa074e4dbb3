// The name gtest gives each case of a table test: the case's own `name` field.
#pragma once

#include <string>

struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return std::string(info.param.name);
  }
};
