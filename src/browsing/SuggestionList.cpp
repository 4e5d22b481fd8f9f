/*
 * Finds a drop-down row by its address with a linear scan.
 */
#include "browsing/SuggestionList.h"

int SuggestionList::Find(QStringView url) const {
  for (int row = 0; row < Count(); ++row) {
    if (items_[row].url == url) return row;
  }
  return -1;
}
