/*
 * Joins four 32-bit values from rand_s, each printed as eight zero-padded hexadecimal digits, into
 * one token; the first failed draw empties it and ends the attempt.
 */
#define _CRT_RAND_S  // rand_s: the system's random source
#include "libcef/engine/random_token.h"

#include <cstdio>
#include <cstdlib>

namespace cef_standin {
namespace engine {

bool MakeRandomToken(std::string* token) {
  token->clear();
  for (int i = 0; i < 4; ++i) {
    unsigned int value = 0;
    if (rand_s(&value) != 0) {
      token->clear();
      return false;
    }
    char part[9];
    std::snprintf(part, sizeof(part), "%08x", value);
    token->append(part);
  }
  return true;
}

}  // namespace engine
}  // namespace cef_standin
