// The same computation through the installed C++ wrapper.
#include <cstdio>
#include <numvale.hpp>

int main() {
  numvale::decimal128 a = numvale::decimal128::from_string("2.50").value;
  a += numvale::decimal128::from_string("1.5").value;
  std::printf("Numvale %s: 2.50 + 1.5 = %s\n", NUMVALE_VERSION_STRING,
              a.to_string().c_str());
  return 0;
}
