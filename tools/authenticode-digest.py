#!/usr/bin/env python3
"""Prints the SHA-256 Authenticode digest of a Windows program, signed or not.

The digest covers the whole file except its checksum field, the certificate table's directory
entry and the certificate table itself, so a signed program has the digest of the build it was
signed from. An unsigned file is hashed as if padded with zeros to a multiple of 8 bytes, as a
signer pads it before appending the signature.
Usage: tools/authenticode-digest.py FILE
"""
import hashlib
import struct
import sys

CERTIFICATE_TABLE = 4


def authenticode_digest(data):
    if data[:2] != b"MZ":
        raise ValueError("not a Windows program (no MZ header)")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a Windows program (no PE header)")
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    if magic not in (0x10B, 0x20B):
        raise ValueError("unknown optional header 0x%x" % magic)
    checksum = optional + 64
    directories = optional + (96 if magic == 0x10B else 112)
    entry = directories + 8 * CERTIFICATE_TABLE
    table, size = struct.unpack_from("<II", data, entry)
    end = len(data)
    if size:
        if table + size != len(data):
            raise ValueError("the certificate table is not at the end of the file")
        end = table
    digest = hashlib.sha256()
    digest.update(data[:checksum])
    digest.update(data[checksum + 4:entry])
    digest.update(data[entry + 8:end])
    if not size:
        digest.update(b"\0" * (-end % 8))
    return digest.hexdigest()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: authenticode-digest.py FILE")
    with open(sys.argv[1], "rb") as program:
        data = program.read()
    try:
        print(authenticode_digest(data))
    except (ValueError, struct.error) as error:
        sys.exit("%s: %s" % (sys.argv[1], error))


if __name__ == "__main__":
    main()
