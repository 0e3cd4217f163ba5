/* decNumber's portable integer header: the C99 one does. */
#include <stdint.h>
