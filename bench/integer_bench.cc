// The integer cases; empty until the integer exports are built.
namespace numvale::bench {
void AddIntegerCases() {}
}  // namespace numvale::bench
