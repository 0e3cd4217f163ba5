/* Build configuration for decNumber as the library compiles it.
 *
 * decNumber takes its byte order from WORDS_BIGENDIAN here rather than from
 * DECLITEND: 0 makes decimal64 and decimal128 records least significant
 * 32-bit word first, each word little-endian, which is the library's record
 * format. Every target built (x86-64 Linux, 32- and 64-bit Windows) is
 * little-endian. */
#ifndef NUMVALE_DECNUMBER_CONFIG_H_
#define NUMVALE_DECNUMBER_CONFIG_H_

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the record format needs a little-endian target"
#endif

#define WORDS_BIGENDIAN 0

#endif
