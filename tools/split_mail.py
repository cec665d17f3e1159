#!/usr/bin/env python3
"""split_mail.py -- splits a mail file into what the mail client hands a plug-in.

Usage: split_mail.py MAIL.eml OUTDIR [CODE_PAGE]

CODE_PAGE is the ANSI code page of the Windows the client runs on (932
unless given): the client shows its texts in it. Writes four files into
OUTDIR:
  header    the header lines exactly as they stand in the file (encoded words
            stay encoded, folded lines stay folded), CRLF between them
  body      the text the viewer shows: for a multipart mail its first text
            part, decoded from its transfer encoding and charset, in the code
            page with CRLF line ends
  mimetype  the MIME type of that text, as the client reports it
  sender    the From as the client's reader shows it, for the attribution line
            of a reply: "Name <address>" (or the address alone), encoded
            words decoded, in the code page; empty when the mail names no
            sender
The mail may have any line ends (CRLF, LF or CR).
"""

import codecs
import email
import email.errors
import email.header
import email.policy
import email.utils
import os
import re
import sys

LINE_END = re.compile(rb"\r\n|\r|\n")

# Charset names as mails write them, mapped to the codec that reads them; the
# Japanese ones go to the superset the client's own code page stands for.
CHARSET_CODECS = {
    "iso-2022-jp": "iso2022_jp",
    "shift_jis": "cp932",
    "shift-jis": "cp932",
    "sjis": "cp932",
    "x-sjis": "cp932",
    "windows-31j": "cp932",
    "cp932": "cp932",
    "utf-8": "utf-8",
    "utf8": "utf-8",
    "us-ascii": "ascii",
}


def header_lines(raw):
    """The lines before the first empty line, without their line ends."""
    lines = []
    for line in LINE_END.split(raw):
        if line == b"":
            break
        lines.append(line)
    return lines


def shown_part(message):
    """The part the viewer shows: the mail itself, or its first text part."""
    if not message.is_multipart():
        return message
    first_leaf = None
    for part in message.walk():
        if part.is_multipart():
            continue
        if first_leaf is None:
            first_leaf = part
        if part.get_content_maintype() == "text":
            return part
    return first_leaf


def decoded_text(part):
    """The part's text as a str, decoded from its transfer encoding and charset."""
    payload = part.get_payload(decode=True) or b""
    charset = (part.get_content_charset() or "us-ascii").lower()
    name = CHARSET_CODECS.get(charset, charset)
    try:
        codecs.lookup(name)
    except LookupError:
        name = "utf-8"
    try:
        return payload.decode(name)
    except UnicodeDecodeError:
        # Mails that say us-ascii but carry 8-bit text are usually UTF-8.
        if name == "ascii":
            return payload.decode("utf-8", errors="replace")
        return payload.decode(name, errors="replace")


# Code page 932 writes EM DASH as U+2015; a sender that uses the JIS mapping
# writes U+2014, which the codec alone would turn into "?".
CODE_PAGE_932_FORMS = {0x2014: 0x2015}
# A reader never sees a line break or another control character in the
# sender's name; they would break the attribution line.
CONTROLS = re.compile(r"[\x00-\x1f\x7f]")
# Bytes >= 0x80 written raw in the header, as the parser hands them back.
RAW_BYTES = re.compile(r"[\udc80-\udcff]+")


def raw_bytes_reader(codec):
    """Reads raw 8-bit header bytes: UTF-8 when they are valid UTF-8, else the
    client's own code page."""
    def read(match):
        data = match.group().encode("ascii", errors="surrogateescape")
        try:
            return data.decode("utf-8")
        except UnicodeDecodeError:
            return data.decode(codec, errors="replace")
    return read


def from_mailboxes(raw):
    """The (name, address) pairs of the mail's first From, names decoded."""
    message = email.message_from_bytes(raw, policy=email.policy.default)
    try:
        field = message["From"]
        if field is None:
            return []
        return [(m.display_name, f"{m.username}@{m.domain}" if m.domain else m.username)
                for m in field.addresses]
    except Exception:  # whatever the modern parser trips on
        pass
    # The modern parser refuses a name that decodes to CR or LF and trips on
    # some broken fields (a lone "<" raises IndexError); the older one splits
    # the addresses first and each name is decoded on its own.
    value = next((v for name, v in message.raw_items() if name.lower() == "from"), "")
    pairs = []
    for name, address in email.utils.getaddresses([value]):
        try:
            name = str(email.header.make_header(email.header.decode_header(name)))
        except (LookupError, UnicodeError, email.errors.HeaderParseError):
            pass
        pairs.append((name, address))
    return pairs


def sender(raw, codec):
    """The From's mailboxes as the reader shows them, ", " between them:
    "Name <address>", or the address (or the name) alone when the other is
    missing. The name stands unquoted and unescaped; a character the code
    page lacks becomes "?". Empty when there is no From or it names no
    mailbox."""
    shown = [f"{name} <{address}>" if name and address else name or address
             for name, address in from_mailboxes(raw)]
    shown = [mailbox for mailbox in shown if mailbox]
    text = RAW_BYTES.sub(raw_bytes_reader(codec), ", ".join(shown))
    text = CONTROLS.sub(" ", text)
    if codec == "cp932":
        text = text.translate(CODE_PAGE_932_FORMS)
    return text.encode(codec, errors="replace")


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and not argv[3].isdigit()):
        sys.stderr.write("usage: split_mail.py MAIL.eml OUTDIR [CODE_PAGE]\n")
        return 2
    codec = "cp" + (argv[3] if len(argv) == 4 else "932")
    try:
        codecs.lookup(codec)
    except LookupError:
        sys.stderr.write(f"split_mail.py: no codec for code page {argv[3]}\n")
        return 2
    with open(argv[1], "rb") as mail:
        raw = mail.read()
    message = email.message_from_bytes(raw, policy=email.policy.compat32)
    part = shown_part(message)
    if part is None:
        body, mime_type = "", "text/plain"
    else:
        body, mime_type = decoded_text(part), part.get_content_type()
    body = re.sub(r"\r\n|\r|\n", "\r\n", body)

    outputs = {
        "header": b"\r\n".join(header_lines(raw)),
        "body": body.encode(codec, errors="replace"),
        "mimetype": mime_type.encode("ascii", errors="replace") + b"\n",
        "sender": sender(raw, codec),
    }
    for name, data in outputs.items():
        with open(os.path.join(argv[2], name), "wb") as out:
            out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
