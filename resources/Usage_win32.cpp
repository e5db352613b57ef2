/*
 * Supplies the Windows wording of the command-line help as one fixed text.
 */
#include "resources/Usage.h"

// The adjacent literals join into a single string with static storage, so the caller neither frees
// nor copies it. Switches, file names and exit codes are written out by hand here and must be
// changed together with the behaviour they describe.
const char* UsageText() {
    return "Usage: ZELT_Update.exe [/C<n>] [/T<file>]\n"
           "\n"
           "Updates the firmware of a TQ9.1 radio module through a Veltaro Base on a serial port.\n"
           "\n"
           "Switches (- may stand for /; other switches are ignored):\n"
           "  /C<n>   preselect port COM<n> (1 to 100)\n"
           "  /T<file>   also write the run's traffic trace to <file>\n"
           "  /?, -h, --help   show this text\n"
           "  --version   show the program's version\n"
           "\n"
           "Environment:\n"
           "  TMP, TEMP   the folder for the page image Hex.tmp during a run\n"
           "\n"
           "Files:\n"
           "  Veltaro_TQ91_OBQ_ZQT.txt and the firmware it names, in the program's folder\n"
           "  The port of the last update: HKEY_CURRENT_USER\\Software\\Quendrel Systems\\\n"
           "  ZELT_Update\\Settings, value ComPort\n"
           "\n"
           "Exit status: 0 updated, 1 failed or cancelled, 2 nothing could start.\n";
}
