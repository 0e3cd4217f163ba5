// Printing NaN records: a NaN ignores its exponent-continuation bits, so
// whatever they hold it prints as decNumber's decoding of the record, which
// masks them, prints it: no payload 0 for a NaN without payload.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "decnumber_oracle.h"
#include "support.h"

namespace numvale::test {
namespace {

struct Printed {
  std::string text;
  int32_t length;
};

Printed Print(const Decfloat34& record) {
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  const int32_t length = Decfloat34ToString(&record, text);
  return {text, length};
}

// A NaN with the payload's declets of `payload` and `continuation` in the
// exponent-continuation bits 110 .. 120 (bit 121 is the signalling bit).
Decfloat34 Nan(bool negative, bool signalling, unsigned continuation,
               const char* payload) {
  Decfloat34 record = Dec(payload);
  record.bytes[13] =
      static_cast<uint8_t>((record.bytes[13] & 0x3F) | (continuation & 3) << 6);
  record.bytes[14] = static_cast<uint8_t>(continuation >> 2);
  record.bytes[15] =
      static_cast<uint8_t>((negative ? 0x80 : 0) | 0x7C |
                           (signalling ? 0x02 : 0) | (continuation >> 10 & 1));
  return record;
}

TEST(NanTextTest, ExponentContinuationBitsDoNotShow) {
  // Bits 110 .. 113 take every value, alone and with bits 114 .. 120 set.
  for (unsigned low = 0; low < 16; ++low) {
    for (unsigned continuation : {low, low | 0x7F0u}) {
      for (bool negative : {false, true}) {
        for (bool signalling : {false, true}) {
          const std::string word =
              std::string(negative ? "-" : "") + (signalling ? "sNaN" : "NaN");
          const Decfloat34 bare = Nan(negative, signalling, continuation, "0");
          EXPECT_EQ(word, Print(bare).text) << Hex(bare);
          EXPECT_EQ(static_cast<int32_t>(word.size()), Print(bare).length);
          for (const char* payload :
               {"1", "123", "999999999999999999999999999999999"}) {
            const Decfloat34 record =
                Nan(negative, signalling, continuation, payload);
            const Printed printed = Print(record);
            EXPECT_EQ(word + payload, printed.text) << Hex(record);
            EXPECT_EQ(decnumber::NumberText(record), printed.text)
                << Hex(record);
            EXPECT_EQ(static_cast<int32_t>(printed.text.size()),
                      printed.length);
          }
        }
      }
    }
  }
}

// Every other record prints as before: as decNumber's decoding of it.
TEST(NanTextTest, OtherRecordsPrintAsDecNumberDecodesThem) {
  std::mt19937_64 bits(612);
  for (int i = 0; i < 100000; ++i) {
    const Decfloat34 record = Decfloat34Bits(bits(), bits());
    ASSERT_EQ(decnumber::NumberText(record), Print(record).text) << Hex(record);
  }
}

}  // namespace
}  // namespace numvale::test
