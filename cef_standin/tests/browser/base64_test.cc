// Base64 as the engine's images and the runtime's data: URLs use it: the
// RFC 4648 test vectors both ways, optional padding, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "libcef/common/base64.h"

namespace cef_standin {
namespace {

struct DecodeCase {
  const char* text;
  bool valid;
  std::string bytes;
};

TEST(Base64Test, DecodesPaddedAndUnpaddedAndRefusesTheRest) {
  const DecodeCase kCases[] = {
      {"", true, ""},
      {"Zg==", true, "f"},
      {"Zg", true, "f"},
      {"Zm8=", true, "fo"},
      {"Zm8", true, "fo"},
      {"Zm9v", true, "foo"},
      {"Zm9vYmFy", true, "foobar"},
      {"AP8A/w+/", true, std::string("\x00\xff\x00\xff\x0f\xbf", 6)},
      {"Zm9vY", false, ""},     // a lone last character carries no whole byte
      {"Zg=", false, ""},       // padding begun but not finished
      {"Zg===", false, ""},     // more padding than a group holds
      {"Zg==Zg==", false, ""},  // data after the padding
      {"Zm9v\n", false, ""},    // white space
      {"Zm-v", false, ""},      // the URL-safe alphabet is another one
      {"Zm9v\xc3\xa9", false, ""},
  };
  for (const DecodeCase& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string bytes = "left over";
    ASSERT_EQ(c.valid, DecodeBase64(c.text, &bytes));
    if (c.valid) {
      EXPECT_EQ(c.bytes, bytes);
    }
  }
}

TEST(Base64Test, EncodesWithPaddingAndRoundTripsEveryByte) {
  EXPECT_EQ("", EncodeBase64(""));
  EXPECT_EQ("Zg==", EncodeBase64("f"));
  EXPECT_EQ("Zm8=", EncodeBase64("fo"));
  EXPECT_EQ("Zm9vYmFy", EncodeBase64("foobar"));
  std::string every_byte;
  for (int i = 0; i < 256; ++i)
    every_byte.push_back(static_cast<char>(i));
  for (size_t length : {size_t{254}, size_t{255}, size_t{256}}) {
    const std::string bytes = every_byte.substr(0, length);
    std::string decoded;
    ASSERT_TRUE(DecodeBase64(EncodeBase64(bytes), &decoded));
    EXPECT_EQ(bytes, decoded);
  }
}

}  // namespace
}  // namespace cef_standin
