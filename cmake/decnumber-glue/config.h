/* Build configuration for decNumber as the library compiles it.
 *
 * decNumber takes its byte order from WORDS_BIGENDIAN here (DECLITEND follows
 * from it): records in decNumber's types are in the host's byte order, which
 * src/decimal/records.h turns into the library's little-endian records. */
#ifndef NUMVALE_DECNUMBER_CONFIG_H_
#define NUMVALE_DECNUMBER_CONFIG_H_

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
#define WORDS_BIGENDIAN 1
#else
#define WORDS_BIGENDIAN 0
#endif

#endif
