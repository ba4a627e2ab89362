// SPDX-License-Identifier: MIT
// knjiga: asks for a number and a book title, and answers with the title
// or a complaint.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#if __has_include(<termios.h>)
#include <termios.h>
#endif
#if __has_include(<unistd.h>)
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Writes one line on standard error and exits with status 1.
// It allocates nothing and leaves the streams alone.
[[noreturn]] void die(const char* what, const char* reason)
{
    (void)std::fprintf(stderr, "knjiga: %s error: %s\n", what, reason);
    (void)std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// Writes one line and flushes it, so that a failed write is seen here.
// A stdio-backed std::cout may hide one: stdout's error indicator tells.
void say(std::string_view line)
{
    if (!(std::cout << line << std::endl) || std::ferror(stdout) != 0)
        die("write", std::strerror(errno));
}

// Whether standard input is a regular file.
bool input_is_file()
{
#if __has_include(<unistd.h>)
    struct stat input { };
    return fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode);
#else
    return false;
#endif
}

// Restores the file offset where std::cin is stdio-backed (PLATFORMS.md).
// It is called with errno 0. The flush drops stdin's read-ahead first.
bool give_back_stdin()
{
#if __has_include(<unistd.h>)
    if (std::fflush(stdin) != 0 || errno == ESPIPE) // cppcheck-suppress fflushOnInputStream
        return false;
    const off_t here = ftello(stdin);
    return here != -1 && lseek(STDIN_FILENO, here, SEEK_SET) == here;
#else
    return false;
#endif
}

// Whether the program applies Windows' text rules itself (PLATFORMS.md).
// It reads a file or pipe in binary mode, as a console keeps its own.
bool text_rules()
{
#ifdef _WIN32
    const int in = _fileno(stdin);
    return _isatty(in) == 0 && _setmode(in, _O_BINARY) != -1;
#else
    return false;
#endif
}

// Ctrl-Z, which ends the input under the text rules.
constexpr int ctrl_z = 0x1a;

// Drops the one character after the number. Under the text rules, a CR LF
// is one, and a Ctrl-Z stays.
void drop_one(bool rules)
{
    const int first = rules ? std::cin.peek() : 0;
    if (first == ctrl_z)
        return;
    std::cin.ignore(1, std::char_traits<char>::eof());
    if (first == '\r' && std::cin.peek() == '\n')
        std::cin.ignore(1, std::char_traits<char>::eof());
}

// Reads the title under the text rules: up to its line end, which is
// consumed and drops a CR before it, or up to a Ctrl-Z, which stays unread.
// Nothing past the Ctrl-Z is read, waited for or held.
void read_text_line(std::string& title)
{
    using traits = std::char_traits<char>;
    const std::istream::sentry ready(std::cin, true); // as getline starts.
    if (!ready)
        return;
    std::streambuf& input = *std::cin.rdbuf();
    const auto eof = traits::eof();
    for (auto next = input.sgetc(); next != ctrl_z && next != eof; next = input.snextc()) {
        if (next == '\n') {
            input.sbumpc();
            if (!title.empty() && title.back() == '\r')
                title.pop_back();
            return;
        }
        title.push_back(traits::to_char_type(next));
    }
}

// Seeks standard input back to where the dialogue stopped, for the next
// reader of the file. A failure on a file is a read error.
void give_back_input()
{
    const std::streampos failed(std::streamoff(-1));
    std::streambuf& input = *std::cin.rdbuf();
    errno = 0;
    const std::streampos here = input.pubseekoff(0, std::ios::cur, std::ios::in);
    // A stdio-backed buffer cannot seek, and fails without setting errno.
    if (here != failed ? input.pubseekpos(here, std::ios::in) == here
                       : errno == 0 && give_back_stdin())
        return;
    const int reason = errno != 0 ? errno : EIO;
    if (input_is_file())
        die("read", std::strerror(reason));
}

// Closes standard output and checks the close, where NFS may report a
// failed write. The streams drop their buffers first (PLATFORMS.md).
void close_output()
{
    std::cout.rdbuf(nullptr);
    std::wcout.rdbuf(nullptr);
    if (std::fclose(stdout) != 0)
        die("write", std::strerror(errno));
}

// Whether standard input is a terminal that hung up. Linux fails only the
// read that waits at the hang-up.
bool hung_up()
{
#if __has_include(<termios.h>)
    termios settings{};
    return tcgetattr(STDIN_FILENO, &settings) != 0 && errno == EIO;
#else
    return false; // no such terminal here.
#endif
}

// Why reading failed: errno, or EIO where a number out of range left
// ERANGE there.
const char* read_failure()
{
    if (errno == ERANGE)
        errno = EIO;
    return std::strerror(errno);
}

// Reserves room for a title of up to `most` bytes, so that a long title
// is not copied as it grows. The bound keeps a large file's size out.
void make_room(std::string& title, std::streamsize most)
{
    constexpr std::streamsize bound = std::streamsize{1} << 28; // 256 MiB
    if (most <= 0)
        return;
    try {
        title.reserve(static_cast<std::size_t>(std::min(most, bound)));
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

int main()
{
    // Unsynchronised, libstdc++ allocates buffers of its own here, too
    // early to throw: the new handler reports memory that runs out.
    std::set_new_handler([] { die("start-up", std::strerror(ENOMEM)); });
    std::ios::sync_with_stdio(false);
    std::set_new_handler(nullptr);
    const bool rules = text_rules();
    say("Unesize broj te zatim naziv knjige: ");

    double broj = 0.0; // input that ends before a number leaves it 0.
    std::string knjiga;
    make_room(knjiga, std::cin.rdbuf()->in_avail());
    // A failed read throws, or sets stdin's error indicator.
    std::cin.exceptions(std::ios::badbit);
    try {
        std::cin >> broj;
        // libc++ before 19 reads nan as a number; others do not.
        if (std::isnan(broj)) {
            broj = 0.0;
            std::cin.setstate(std::ios::failbit);
        }
        drop_one(rules);
        if (rules) // cppcheck-suppress knownConditionTrueFalse ; Windows only
            read_text_line(knjiga);
        else
            std::getline(std::cin, knjiga);
    } catch (const std::bad_alloc&) {
        die("read", std::strerror(ENOMEM));
    } catch (const std::length_error&) { // a number longer than a string holds.
        die("read", std::strerror(EOVERFLOW));
    } catch (const std::ios::failure&) {
        die("read", read_failure());
    }
    if (std::ferror(stdin) != 0 || (std::cin.eof() && hung_up()))
        die("read", read_failure());
    // getline fails when the string fills: the title would be cut.
    if (knjiga.size() == knjiga.max_size() && std::cin.fail())
        die("read", std::strerror(EOVERFLOW));
    give_back_input();

    // The limits are doubles: with x87, a bare literal would compare as
    // a long double.
    constexpr double granica = 5.5;
    constexpr double gornja_granica = 9.9;
    if (broj <= granica)
        say(knjiga);
    else if (broj <= gornja_granica)
        say("Prevelik broj");
    else
        say("Puno prevelik broj");
    close_output();
}
