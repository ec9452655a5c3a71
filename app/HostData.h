#pragma once
// What the host pushes and grants: the comma lists it sends, the goods of each purchase item,
// and the store keys the lists fill.

#include <string>
#include <vector>

namespace hostdata {

/// Splits at ',' with empty pieces dropped; each piece reads its leading decimal digits
/// (no digits gives 0), saturating at the int range.
std::vector<int> readList(const std::string& text);
/// The reverse: values joined by ','.
std::string writeList(const std::vector<int>& values);

/// The nine status keys in list order.
const std::vector<std::string>& statusKeys();
/// The six power keys in list order.
const std::vector<std::string>& powerKeys();

/// Adds the goods of purchase item 0..7 to the store (each total stops at INT_MAX); any other
/// index grants nothing.
/// Returns whether the index was known.
bool grantPurchase(int item);

}  // namespace hostdata
