// The product text.
#include "state/product_text.h"

const char* const productText = "VQ3K LITE 1.6B";
