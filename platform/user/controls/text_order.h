// The order of sorted lists and the case rules of Latin-1 text. Internal to the layer.
#pragma once

namespace w16::detail {

// `c` in lower case, Latin-1 letters with accents included ("É" to "é").
unsigned char FoldCase(unsigned char c);

// The order in which sorted list boxes keep their texts: by letter without regard to case
// or accents ("Ébène" beside "ebony"), then with accents, then with case, then by byte.
// Negative, 0 or positive as `a` sorts before, with or after `b`.
int CompareListText(const char* a, const char* b);

}  // namespace w16::detail
