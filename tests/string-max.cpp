// SPDX-License-Identifier: MIT
// Says the length of the longest std::string that the C++ library holds,
// built as the program is: the tests run it to know the longest title.
// Then the g++ that built it, whose longest string the manual page names.
#include <cstdio>
#include <string>

int main()
{
#if defined(__GNUC__) && !defined(__clang__)
    std::printf("%zu g++ %d\n", std::string().max_size(), __GNUC__);
#else
    std::printf("%zu\n", std::string().max_size());
#endif
}
