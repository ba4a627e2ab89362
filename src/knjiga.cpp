// SPDX-License-Identifier: MIT
// knjiga: asks for a number and a book title. It answers with the title,
// or with a complaint when the number is too large.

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

// Writes one line on standard error and exits with a failure status.
// It allocates nothing and leaves the streams alone: either may have failed.
[[noreturn]] void die(const char* what, const char* reason)
{
    // Nothing more can be done if this fails too.
    (void)std::fprintf(stderr, "knjiga: %s error: %s\n", what, reason);
    (void)std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// Writes one line and flushes it, so that a failed write is seen here.
// A stdio-backed std::cout may report success for a line-buffered write
// that failed: stdout's error indicator is checked too.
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

// Restores the file offset where std::cin is stdio-backed (HACKING.md).
// It is called with errno 0.
// The flush drops stdin's read-ahead, so that exit has none to seek back.
// glibc's flush ignores a failed seek (ESPIPE) and keeps it: a failure.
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

// Whether the program applies Windows' text rules to the input itself. It
// reads a file or pipe in binary mode there, so that the file offset counts
// bytes, as elsewhere (HACKING.md). A console keeps its own rules.
bool text_rules()
{
#ifdef _WIN32
    const int in = _fileno(stdin);
    return _isatty(in) == 0 && _setmode(in, _O_BINARY) != -1;
#else
    return false;
#endif
}

// Ctrl-Z, which ends the text of a Windows file or pipe.
constexpr int ctrl_z = 0x1a;

// Drops the one character after the number. Under the text rules, a CR LF
// is one character, and a Ctrl-Z stays: it ends the input.
void drop_one(bool rules)
{
    const int first = rules ? std::cin.peek() : 0;
    if (first == ctrl_z)
        return;
    std::cin.ignore(1, std::char_traits<char>::eof());
    if (first == '\r' && std::cin.peek() == '\n')
        std::cin.ignore(1, std::char_traits<char>::eof());
}

// Applies the text rules to a title read up to the line end: a Ctrl-Z ends
// it, and a CR before the line end is part of the line end. Returns how many
// bytes were read past the Ctrl-Z, where the file is to be left.
std::streamoff end_title(std::string& title, bool line_ended)
{
    const std::size_t end = title.find(static_cast<char>(ctrl_z));
    if (end != std::string::npos) {
        const std::size_t past = title.size() - end + (line_ended ? 1 : 0);
        title.resize(end);
        return static_cast<std::streamoff>(past);
    }
    if (line_ended && !title.empty() && title.back() == '\r')
        title.pop_back();
    return 0;
}

// Seeks standard input back to where the dialogue stopped, `past` bytes
// before where reading stopped, for the next reader of the same open file.
// Where that fails on a file, the next reader would lose input or read it
// twice: a read error.
void give_back_input(std::streamoff past)
{
    const std::streampos failed(std::streamoff(-1));
    std::streambuf& input = *std::cin.rdbuf();
    errno = 0;
    std::streampos here = input.pubseekoff(0, std::ios::cur, std::ios::in);
    if (here != failed)
        here -= past;
    // A stdio-backed buffer cannot seek, and fails without setting errno.
    if (here != failed ? input.pubseekpos(here, std::ios::in) == here
                       : errno == 0 && give_back_stdin())
        return;
    const int reason = errno != 0 ? errno : EIO;
    if (input_is_file())
        die("read", std::strerror(reason));
}

// Closes standard output and checks the close: NFS and disk quotas may
// report a failed write only then. std::cout and std::wcout drop their
// buffers first: libc++ flushes both into stdout at exit (HACKING.md).
void close_output()
{
    std::cout.rdbuf(nullptr);
    std::wcout.rdbuf(nullptr);
    if (std::fclose(stdout) != 0)
        die("write", std::strerror(errno));
}

// Whether standard input is a terminal that hung up. Linux fails only the
// read that waits at the hang-up; later reads see the end of input.
bool hung_up()
{
#if __has_include(<termios.h>)
    termios settings{};
    return tcgetattr(STDIN_FILENO, &settings) != 0 && errno == EIO;
#else
    return false; // no such terminal here.
#endif
}

// Why reading failed: errno, unless converting a number out of range left
// ERANGE there. The read's reason is then lost: it is reported as an
// input/output error, as a hang-up gives.
const char* read_failure()
{
    if (errno == ERANGE)
        errno = EIO;
    return std::strerror(errno);
}

// Reserves room for a title of up to `most` bytes. A long title is then
// not copied each time it outgrows its buffer. The reserve is bounded, as
// a large file with a short first line would claim its whole size.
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
    // Unsynchronised, libstdc++ reads std::cin through a buffer of its own.
    // Its buffers are allocated here, too early to throw: the new handler
    // reports memory that runs out.
    std::set_new_handler([] { die("start-up", std::strerror(ENOMEM)); });
    std::ios::sync_with_stdio(false);
    std::set_new_handler(nullptr);
    const bool rules = text_rules();
    say("Unesize broj te zatim naziv knjige: ");

    double broj = 0.0; // input that ends before a number leaves it 0.
    std::string knjiga;
    make_room(knjiga, std::cin.rdbuf()->in_avail());
    // A failed read throws, rather than look like the end of input.
    // A stdio-backed std::cin sets stdin's error indicator instead.
    std::cin.exceptions(std::ios::badbit);
    std::streamoff past = 0; // read past where the dialogue stopped.
    try {
        std::cin >> broj;
        // libc++ before 19 reads nan as a number. It is taken as input
        // that is not a number, as the other libraries read it.
        if (std::isnan(broj)) {
            broj = 0.0;
            std::cin.setstate(std::ios::failbit);
        }
        drop_one(rules);
        std::getline(std::cin, knjiga);
        if (rules) // cppcheck-suppress knownConditionTrueFalse ; Windows only
            past = end_title(knjiga, !std::cin.eof());
    } catch (const std::bad_alloc&) {
        die("read", std::strerror(ENOMEM));
    } catch (const std::length_error&) { // a number longer than a string holds.
        die("read", std::strerror(EOVERFLOW));
    } catch (const std::ios::failure&) {
        die("read", read_failure());
    }
    if (std::ferror(stdin) != 0 || (std::cin.eof() && hung_up()))
        die("read", read_failure());
    // getline fails when the string fills before the line ends. Answering
    // with the part would cut the title.
    if (knjiga.size() == knjiga.max_size() && std::cin.fail())
        die("read", std::strerror(EOVERFLOW));
    give_back_input(past);

    // The limits are double variables. Where the compiler computes in more
    // precision (x87), a bare literal would be a long double. The same
    // number typed would then compare above it.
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
