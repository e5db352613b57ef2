/*
 * Holds the command line help as one string literal and hands out a pointer to it. Nothing in it
 * is computed: defaults, time limits, log kinds and exit codes are written out by hand, so a
 * change in behaviour has to be carried into the text separately. The log kinds "new-run",
 * "hangup", "malformed", "stray" and "unexpected", for instance, are literals in Device.cpp and
 * Indicator.cpp, exit status 3 is returned by RunSimulator, and the escapes listed near the end
 * are those that SimpleEscape and DecodeHexEscape accept.
 */
#include "Options.h"

namespace sim {

// The pointer refers to a string literal, so it stays valid for the life of the program and must
// not be freed or written to. The literal is raw: backslashes and quotes stand for themselves,
// which lets "\0" and "\xHH" appear just as the user types them, and line breaks and indentation
// are printed as they stand here. A closing parenthesis directly followed by a double quote ends
// it, so text containing that pair would need a delimiter. Comments cannot go inside, as they
// would be printed too.
const char* HelpText() {
    // Some numbers in the text hang together. The frame count n+15 covers the 12 fixed bytes, n
    // itself, the payload and the 2 filler bytes: a poll has n = 1, so its count is 16 and its
    // frame 4 + 3 + 16 = 23 bytes. A page record is 4 + 256 + 1 = 261 bytes, which at 10/38400 s a
    // byte takes about 68 ms. Pages count from 0, so "--reject 1:2" concerns the page at offset
    // 256 and lets its third send through. The text starts right after the parenthesis, so no
    // blank line precedes "Usage", and it ends with a line break.
    return R"(Usage: zelt-simulator [OPTIONS]

Plays the Veltaro Base, the ZQT indicator behind it and the boot loader of the indicator's TQ9.1
radio module, so that ZELT_Update can run a firmware update without the hardware. It makes a
pseudo-terminal and prints the path of its other end as the first line on stdout (or serves a
serial device it is given), and then:
  - takes the Base commands ESC "$:U9", "<<$:U9", "<" CR and "<<RS<#C14" and ignores them;
    after "<W" the Base relays nothing until it is prepared again;
  - unpacks Base packet frames ("<$:P", the count n+15 in three digits, 12 fixed bytes, n,
    n payload bytes, 2 filler bytes) and logs every frame that does not fit;
  - answers the Nth poll (the payload c0) with the ready byte d0;
  - answers the version request "&*-KX-ZQT-TQ91-1.05" with "KX-ZQT-1.05" and CR, then with
    the go-ahead "!";
  - checks every page record (4-byte offset, most significant byte first, 256 data bytes, the
    sum of the data bytes modulo 256) and answers "!" or "@" (a wrong sum, or an offset other
    than that of the next page, gets "@");
  - on the end marker ff ff ff ff saves the image it received.
Without --once it serves one update after another until it is stopped (Ctrl-C).

Line
  --device PATH          serve this serial device instead of making a pseudo-terminal
  --link PATH            also make PATH a symbolic link to the pseudo-terminal (removed at exit)
  --pty-link FILE        also write the path into FILE; --print-path FILE does the same
  --once                 serve one update run: stop when the PC closes the line after the end
                         marker or after "<W", or 1 s after them at the latest
  --line-speed           pace the traffic as a 38400 baud line would: every byte takes 10/38400 s
                         each way; an answer leaves only once the last byte of the frame that
                         asked for it would have arrived, and takes its own line time
  --adapter-latency MS   play a USB adapter before the PC: its bytes reach the PC only at the
                         next tick of an MS-millisecond timer, or at once when 62 bytes wait,
                         as an FTDI chip does (16 is its default, 1 its low-latency mode)
  --quiet-limit MS       give up a frame or command whose bytes stop for MS milliseconds
                         (default 250); wider for a line behind an emulator, whose sender
                         can stall under load

Output
  --image FILE           write each complete image to FILE
  --log FILE             write the traffic log to FILE
  --verbose              print the traffic log on stderr too

Indicator
  --ready-after N        answer the Nth poll with the ready byte (default 3)
  --ready-on-key         answer the first poll after Enter is pressed on stdin instead
  --garbage-before-ready BYTES   send BYTES just before the ready byte
  --trailing-after-ready BYTES   send BYTES just after the ready byte

Boot loader faults
  --version TEXT         reply TEXT instead of "KX-ZQT-1.05"
  --version-no-cr        send the version text without its CR
  --extra-after-cr BYTES send BYTES after the version's CR, before the go-ahead
  --go-ahead BYTE        send BYTE instead of "!" as the go-ahead
  --silent-at STEP       send nothing at STEP: ready, version, go-ahead, page:N, or page (all)
  --delay STEP:MS        send the answer of STEP MS milliseconds late (repeatable)
  --reject PAGE:TIMES    answer the first TIMES sends of page PAGE with "@" (repeatable)
  --reply-byte PAGE:BYTE answer page PAGE with BYTE where "!" would go (repeatable); after
                         --reject for the same page it comes once the rejections are used up
  --hangup-at-page N     close the line as soon as the header of page N has arrived
  --hangup-at STEP       close the line at STEP, as an adapter pulled out there would:
                           preparation  after the first Base command
                           ready        after the ready byte, when the next frame arrives
                           version      on the version request, instead of the reply
                           go-ahead     0.5 s after the version reply, instead of the go-ahead
                           page:N       as soon as the header of page N has arrived
                           end-marker   once the end marker has arrived (the image is saved)
  --noise-while-armed    send random bytes (never the ready byte d0) at the full speed of a
                         38400 baud line from the first poll until the ready byte
  --noise-during-pages   the same from the first page record until the end marker

Replay
  --replay TRACE         play the device side of a run recorded in ZELT_Update's trace (from
                         traces/ or /T) against the program: the recorded reads are sent after
                         the write they followed, folded runs and purged bytes as filler (the
                         byte 55, never the ready byte), a recorded "lost" closes the line. The
                         program's writes are compared with the recorded ones byte for byte;
                         line settings are not compared. One run; the report goes to stdout.
                         Exit status 0 for the same writes, 1 for a divergence, 2 for a trace
                         that cannot be read
  --replay-speed X       scale the gaps before the device's bytes by 1/X (default 1, from 0.01
                         to 1000). Only the replay's own pauses change: the program still polls
                         every 500 ms and waits 3000/2000/5000 ms for the version, the go-ahead
                         and a page's reply, and no byte is sent later than 0.1 s before the
                         program read it in the recording, so time limits end as they did

Other
  --self-test            run a built-in client against the simulator on its own
                         pseudo-terminal and print the exchange; --log, --image and
                         --line-speed apply, the fault options do not
  --help, -h             show this text

Pages are counted from 0: page N is the one at byte offset 256 x N.
TEXT and BYTES take escapes: \xHH, \r, \n, \t, \e (ESC), \0 and \\. BYTE is one character, one
escape, or 0xHH. Options take their value as the next argument or after "=".

The updater's failures and the options that bring them about
  No response                  --silent-at version        or  --version-no-cr
  Invalid version response     --version KX-ZQT-1.06      or  --version ""
                               or  --version KX-ZQT-1.055
  No ready response            --silent-at go-ahead
  Invalid ready response       --go-ahead '?'             or  --extra-after-cr '\n'
  No page response             --silent-at page:2         or  --hangup-at-page 2
  Page not accepted            --reject 2:5               or  --reply-byte 2:A

Traffic log: one line per event,
  <microseconds of CLOCK_MONOTONIC> <PC->DEV | DEV->PC | SIM> <kind> [hex bytes] [# note]
  from the PC:   read (every read from the line, at the time of the read), raw:<command>,
                 frame, malformed, stray, poll, version-request, page-header:N, page-data:N,
                 page-sum:N, end-marker, unexpected
  to the PC:     garbage, ready, trailing, version-reply, extra, go-ahead, reply:N (logged
                 when the last byte was written)
  the simulator: start, hangup, line-open, new-run, silent, noise, key, image, stop

Exit status: 0 when a complete image was received, 1 when none was, 2 for a wrong command
line, 3 when the line or a file could not be opened.

Examples
  zelt-simulator --link /tmp/zelt-base --image image.bin --log traffic.log
      then map it for the updater: COM7=/tmp/zelt-base in serial-ports.conf, and pick COM7
  zelt-simulator --once --line-speed --reject 1:2
      page 1 is refused twice and accepted the third time; answers come at line speed
  zelt-simulator --version 'KX-ZQT-1.06'
      the updater reports an invalid version response
  zelt-simulator --version '\0\0\0\0\0\0\0\0\0\0\0'
      eleven zero bytes: the updater takes them as an empty version and goes on
  zelt-simulator --once --hangup-at go-ahead
      the line goes away after the version reply: the updater reports no ready response
  zelt-simulator --silent-at ready --noise-while-armed
      the indicator never gets ready and the line carries noise while the updater waits
  zelt-simulator --ready-on-key
      press Enter when the indicator would show "uPd"
  zelt-simulator --self-test
  zelt-simulator --link /tmp/zelt-base --replay 2024-05-01_14-03-07_no-response.trace
      replays a customer's run against the program on COM7
)";
}

}  // namespace sim
