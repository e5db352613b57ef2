#!/usr/bin/env python3
"""The checks of the real-drivers stage, on what the guest left in the results folder.
Usage: check.py RUN_FOLDER FIRMWARE BOOT_SECONDS TOTAL_SECONDS; prints "N passed, N failed"."""
import glob
import os
import re
import sys

run, firmware_path, boot_s, total_s = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
results = os.path.join(run, "results")
passed = failed = 0
PRODUCT = "Veltaro TQ9.1 Radio in ZQT Indicator"


def read(path, mode="r"):
    try:
        with open(path, mode) as f:
            return f.read()
    except OSError:
        return b"" if "b" in mode else ""


def check(name, holds, detail=""):
    global passed, failed
    if holds:
        passed += 1
        print("ok    " + name)
    else:
        failed += 1
        print("FAIL  " + name + ("\n      " + detail.replace("\n", "\n      ") if detail else ""))


def out(step):
    return read(os.path.join(results, step + ".out"))


def status(step, suffix=".status"):
    text = read(os.path.join(results, step + suffix)).strip()
    return int(text) if text.isdigit() else None


def trace(step):
    names = sorted(glob.glob(os.path.join(results, step + ".state", "traces", "*.trace")))
    return (os.path.basename(names[-1]), read(names[-1])) if names else ("", "")


def last_history(step):
    lines = read(os.path.join(results, step + ".state", "history.csv")).splitlines()
    return lines[-1] if lines else ""


def driver(step):
    return [line.split() for line in read(os.path.join(results, step + ".driver")).splitlines() if line.split()]


firmware = read(firmware_path, "rb")
firmware += b"\xff" * (-len(firmware) % 256)
# What the steps that need an update's end, not its length, send: three pages.
short = read(os.path.join(run, "short-firmware", "TQ91_ZQT_short.bin"), "rb")
short += b"\xff" * (-len(short) % 256)
portmap = read(os.path.join(results, "list.portmap"))
com = dict((device, number) for number, device in re.findall(r"^COM(\d+)=(\S+)$", portmap, re.M))
adapter_com = com.get("/dev/ttyUSB0", "?")

printed = out("list")
check("port list: the unattended run without /C lists the ports and ends with status 2", status("list") == 2, printed)
check("port list: the FTDI adapter described from sysfs",
      re.search(r"/dev/ttyUSB0 \(QEMU USB SERIAL by QEMU, serial \S+, 0403:6001\)", printed) is not None, printed)
check("port list: the 16550 described as a built-in port", "/dev/ttyS1 (built-in serial port)" in printed, printed)


def whole_update(step, what, image=firmware):
    check(what + ": a whole update ends with status 0", status(step) == 0, out(step)[-1500:])
    received = read(os.path.join(run, step + ".bin"), "rb")
    check(what + ": the received image is the firmware (%d bytes)" % len(image),
          len(image) > 0 and received == image, "received %d bytes" % len(received))


# The 8250 keeps the request in the port's flags (ASYNC_LOW_LATENCY); ftdi_sio in its timer. The
# samples while the program holds the port may fall just before its request or after it has put
# the setting back, so the setting must be seen during the run, not in every sample.
LOW_LATENCY_FLAG = 0x2000
for step, device in (("update-ttyS1", "ttyS1 (8250)"), ("update-ttyUSB0", "ttyUSB0 (ftdi_sio)")):
    whole_update(step, device)
    check(device + ": the trace says the driver accepted low latency",
          " PC low-latency # asked, the driver accepted" in trace(step)[1], trace(step)[1][:800])
    states = driver(step)
    during = [s[2] for s in states if s[0] == "during"]
    before = [s[2] for s in states if s[0] == "before"]
    after = [s[2] for s in states if s[0] == "after"]
    if step == "update-ttyS1":
        low = lambda v: int(v, 16) & LOW_LATENCY_FLAG != 0
        check(device + ": low latency set during the run, put back after",
              any(low(v) for v in during) and after and not low(after[0]) and not low(before[0]),
              "\n".join(" ".join(s) for s in states))
    else:
        check(device + ": latency_timer 1 ms during the run, put back after",
              "1" in during and after == before and before != ["1"],
              "\n".join(" ".join(s) for s in states))

# The modem lines through CRS232 on the 8250, at each moment as the probe saw them with TIOCMGET
# and as the UART's modem control register held them (bit 0 DTR, bit 1 RTS).
moments = dict((f[0], f[1:]) for f in (line.split() for line in out("modem-lines").splitlines()) if len(f) == 4)


def lines_at(moment):
    """TIOCMGET's lines, the speed, the register and its DTR and RTS bits."""
    tiocm, speed, mcr = moments.get(moment, ("?", "?", "?"))
    return tiocm, speed, mcr, int(mcr, 16) & 3 if re.fullmatch(r"[0-9a-f]{2}", mcr) else None


shown = out("modem-lines") + "status %s" % status("modem-lines")
before, opened, closed = lines_at("before"), lines_at("open"), lines_at("closed")
check("ttyS1 (8250): DTR and RTS rise when CRS232 opens the port at 38400 baud (TIOCMGET %s, MCR %s)" % opened[::2],
      before[0] == "-" and before[3] == 0 and opened[0] == "DTR,RTS" and opened[1] == "38400" and opened[3] == 3, shown)
check("ttyS1 (8250): DTR and RTS dropped when CRS232 closes the port (TIOCMGET %s, MCR %s)" % closed[::2],
      closed[0] == "-" and closed[3] == 0 and status("modem-lines") == 0, shown)

holder = read(os.path.join(results, "second-copy.holder")).strip()
printed = out("second-copy")
check("second copy: refused with status 1", status("second-copy") == 1, printed)
check("second copy: told the port is held and by whom",
      ("Unable to open serial port COM" + adapter_com) in printed and re.search(r"ZELT_Update\D+" + holder + r"\b", printed)
      is not None, "holder %s\n%s" % (holder, printed))
check("second copy: the first copy still ran and ended on its interrupt", status("second-copy", ".first.status") == 130,
      read(os.path.join(results, "second-copy.first"))[-800:])

lost = "The serial port COM%s is no longer available." % adapter_com
no_response = "No response from the %s." % PRODUCT
version_head = no_response + "\n\nThis procedure is trying to update a ZQT Indicator that contains a TQ9.1 Radio Module."
# The step's time limit for the reply that the unplug cuts off (none while the Base is prepared
# or armed: the polls notice it).
unplugs = [
    ("unplug-prepared", "while the Base is prepared", lost, None),
    ("unplug-armed", "while armed", lost, None),
    ("unplug-version", "during the version exchange", version_head + "\n\n" + lost, 3000),
    ("unplug-go-ahead", "while waiting for the go-ahead", "No ready response from the %s.\n\n%s" % (PRODUCT, lost),
     2000),
    ("unplug-pages", "during the pages", no_response + "\n\n" + lost, 5000),
]


def lost_after_ms(text):
    """Milliseconds from the last traffic to the trace's lost event."""
    last = None
    for line in text.splitlines():
        fields = line.split()
        if len(fields) < 3 or not fields[0].isdigit():
            continue
        if fields[1] in ("PC->DEV", "DEV->PC"):
            last = int(fields[0])
        elif fields[1] == "PC" and fields[2] == "lost":
            return None if last is None else (int(fields[0]) - last) / 1000.0
    return None


for step, when, message, limit in unplugs:
    printed = out(step)
    name, text = trace(step)
    check("unplugged %s: \"%s\" and status 1" % (when, message.split("\n")[0]),
          status(step) == 1 and message in printed, "status %s\n%s" % (status(step), printed[-1500:]))
    check("unplugged %s: history port-lost, trace %s with lost" % (when, name),
          "port-lost" in last_history(step).split(",") and "_port-lost" in name and " PC lost " in text,
          last_history(step) + "\n" + text[-1200:])
    if limit is not None:
        gap = lost_after_ms(text)
        check("unplugged %s: noticed %s ms after the last traffic, before the %d ms limit ran out"
              % (when, "?" if gap is None else "%.0f" % gap, limit), gap is not None and gap < limit - 200, text[-1200:])

# The unplug at the end marker, the last write. The trace tells whether the driver took it whole:
# then everything was delivered, the run succeeds and a lost line may follow; if the unplug came
# first, its write failed and the run is port-lost. Anything else is a fault.
END_MARKER = "PC->DEV write 3c 24 3a 50 30 31 39 41 8c 11 ee ee ff ff 00 00 22 00 46 04 ff ff ff ff 00 00"
step = "unplug-end-marker"
name, text = trace(step)
events = [line.split(" ", 1) for line in text.splitlines() if line[:1].isdigit()]
at = next((i for i, e in enumerate(events) if len(e) == 2 and e[1] == END_MARKER), None)
after = [e[1].split(" #")[0] for e in events[at + 1:]] if at is not None else []
whole = at is not None and not (after and after[0] == "PC write-failed")
lost_at = next((int(e[0]) for e in events[at + 1:] if e[1].startswith("PC lost")), None) if at is not None else None
arrived = " end-marker ff ff ff ff" in read(os.path.join(run, step + ".log"))
received = read(os.path.join(run, step + ".bin"), "rb")
printed = out(step)
outcome = last_history(step).split(",")
detail = "status %s\n%s\n%s\n%s" % (status(step), printed[-800:], last_history(step), text[-1500:])
check("unplugged at the end marker: the adapter was pulled out as it arrived",
      os.path.exists(os.path.join(results, step + ".unplugged")), detail)
if whole:
    noted = "lost noted %.0f ms after it" % ((lost_at - int(events[at][0])) / 1000.0) if lost_at else "no lost noted"
    check("unplugged at the end marker: it went out whole (%s): the success, status 0" % noted,
          status(step) == 0 and "firmware has been successfully updated" in printed, detail)
    check("unplugged at the end marker: history success, trace %s" % name,
          "success" in outcome and name.endswith("_success.trace"), detail)
    check("unplugged at the end marker: the received image is the firmware (%d bytes)" % len(short),
          arrived and received == short, "received %d bytes" % len(received))
else:
    head = "Unable to send the end of the firmware to the %s, so the update was not completed." % PRODUCT
    check("unplugged before the end marker went out: \"%s\" and status 1" % head,
          status(step) == 1 and head + "\n\n" + lost in printed, detail)
    check("unplugged before the end marker went out: history port-lost, trace %s with lost" % name,
          "port-lost" in outcome and "_port-lost" in name and " PC lost " in text and not arrived, detail)

whole_update("replugged", "re-plugged ttyUSB0", short)

print("real-drivers: qemu ready in %s s, the whole stage %s s" % (boot_s, total_s))
print("%d passed, %d failed" % (passed, failed))
sys.exit(1 if failed else 0)
