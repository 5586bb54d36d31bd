// StoredListText, through the installer's own list container.
#include "support/stored_list.h"

#include "format/list_container.h"

std::string StoredListText(const std::string& bytes) {
  std::string text;
  return ListTextOf(bytes, &text) ? text : "";
}
