// The exports as one list, for programs that load the library and
// find each export by name: X(name) for each, in the header's order.
#ifndef NUMVALE_TOOLS_EXPORT_LIST_H_
#define NUMVALE_TOOLS_EXPORT_LIST_H_

// clang-format off
#define NUMVALE_EXPORTS(X)                                                   \
  X(Decfloat34Zero) X(Decfloat34FromUInt32) X(Decfloat34FromString)          \
  X(Decfloat34ToString) X(Decfloat16ToDecfloat34) X(Decfloat34Add)           \
  X(Decfloat34Div) X(Decfloat34Compare) X(DecimalAdd) X(DecimalCompare)      \
  X(Decimal64Compare) X(Int128FromString) X(Int128ToString) X(Int128Add)     \
  X(Int128Div) X(Int128Compare)
// clang-format on

#endif  // NUMVALE_TOOLS_EXPORT_LIST_H_
