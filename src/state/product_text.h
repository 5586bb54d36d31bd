// The product's identification text, which installation records carry and the install
// procedure compares.
#pragma once

extern const char* const productText;          // "VQ3K LITE 1.6B"
