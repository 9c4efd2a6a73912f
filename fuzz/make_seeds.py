#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into fuzz/corpus/<target>/.

The seeds are real settings files, real daytime replies and real server lists. The targets that read their
input with FuzzedDataProvider get it laid out as that class reads it: texts from the front, numbers from the
back (most significant byte first), so that each seed is a meaningful first case.
Run it again after changing how a target reads its input: python3 fuzz/make_seeds.py
"""
import os
import shutil

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


class Provider:
    """Builds an input the way FuzzedDataProvider takes it apart."""

    def __init__(self):
        self.front = bytearray()
        self.back = []  # in the order they are consumed

    def integral(self, value, low, high):
        span, offset, chunk = high - low, 0, []
        while offset < 64 and (span >> offset) > 0:
            offset += 8
            chunk.append(0)
        value -= low
        for i in range(len(chunk)):
            chunk[len(chunk) - 1 - i] = (value >> (8 * i)) & 0xFF
        self.back.extend(chunk)
        return self

    def boolean(self, value):
        return self.integral(1 if value else 0, 0, 255)

    def text(self, data):
        self.front += data.replace(b"\\", b"\\\\") + b"\\x"
        return self

    def rest(self, data):
        self.front += data
        return self

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.back))


def gbk(text):
    return text.encode("gbk")


SETTINGS_FILE = (b"[FormSet]\r\nBackPic=" + gbk("请自定义您的图片...") + b"\r\nFrmTransparency=0\r\nCK_1=1\r\nCK_2=0\r\n"
                 b"CK_6=1\r\nPrompt=" + gbk("感谢使用Tovrek2010屏幕锁定功能...") + b"\r\n[ShtuTime]\r\nDtHh=7\r\nDtMm=5\r\n"
                 b"DtSs=0\r\nTxtMm=30\r\n[TimeStyle]\r\nOpt1=True\r\nOpt2=False\r\n")
HAND_EDITED = (b"; edited by hand\n[formset]\n  ck_2 = 1  \nPrompt=\"" + gbk("锁定中") + b"\"\n\n[ShtuTime]\nTxtMm=\n"
               b"[TimeSync]\nServers=127.0.0.1:1313, time.nist.gov\n[FormSet]\nCK_2=0\n")
# The kept task's section as the program writes it (in UTF-8 here: the engine reads bytes either way).
TASK_DAILY = (b"[Task]\r\nAction=0\r\nArgument=\"\"\r\nDue=2026-12-14T15:00:00Z\r\nMode=Clock\r\nDaily=1\r\n"
              b"Time=23:00:00\r\n")
TASK_REMINDER = (SETTINGS_FILE + b"[Task]\r\nAction=5\r\nArgument=\"  " + "\"该休息了\"".encode("utf-8") +
                 b"  \"\r\nDue=2026-12-14T15:00:00Z\r\nMode=Delay\r\nDaily=0\r\nTime=\r\n")
TASK_ENDED = TASK_DAILY.replace(b"Mode=Clock", b"Mode=None")
SETTINGS_FILES = [b"", SETTINGS_FILE, HAND_EDITED, SETTINGS_FILE.replace(b"\r\n", b"\n"), b"[ShtuTime]\r\nDtHh=23",
                  b"\xef\xbb\xbf[FormSet]\r\nCK_1=2\r\n\x00\x1a"]

REPLIES = [
    b"\n55490 10-10-21 06:30:00 00 0 0 706.0 UTC(NIST) * \n",
    b"\n55561 10-12-31 20:15:00 00 0 0 50.0 UTC(NIST) * \n",
    b"\n60000 23-02-28 23:59:59 00 0 0 100.0 UTC(NIST) *\n",
    b"\n55490 10-10-21 06:30:00 00 0 1 706.0 UTC(NIST) * \n",
    b"\n55490 10-10-21 06:30:00 00 0 2 706.0 UTC(NIST) * \n",
    b"\n55490 10-10-21 06:30:00 00 0 4 706.0 UTC(NIST) * \n",
    b"55490 10-10-21 06:30:00 00 0 0 706.0 UTC(NIST) * \r\n",
    b"\n55490 10-10-21 06:3",
    b"\n55490 10-02-30 06:30:00 00 0 0 706.0 UTC(NIST) * \n",
]


def ntp_reply_seeds():
    nonce = bytes.fromhex("0123456789abcdef")

    def reply(first, stratum, origin, transmit, extra=b""):
        received = max(transmit - (1 << 30), 0)
        return (nonce + bytes([first, stratum, 6, 0xEC]) + bytes(20) + origin + received.to_bytes(8, "big") +
                transmit.to_bytes(8, "big") + extra)

    served = (4_006_249_200 << 32) | 0x8000_0000
    return [
        reply(0x24, 1, nonce, served),  # healthy, stratum 1
        reply(0x64, 15, nonce, served, b"\x00\x54"),  # leap second ahead, stratum 15; 84 ms on our clock
        reply(0xE4, 1, nonce, served),  # unsynchronised
        reply(0x24, 0, nonce, served),  # kiss of death
        reply(0x24, 16, nonce, served),
        reply(0x23, 1, nonce, served),  # client mode
        reply(0x24, 1, bytes(8), served),  # another request's
        reply(0x24, 1, nonce, 0),  # no transmit time
        reply(0x24, 2, nonce, 0x0000_0001_0000_0000),  # the era from 2036
        nonce + bytes(47),
    ]


def write(target, seeds):
    folder = os.path.join(ROOT, target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for number, seed in enumerate(seeds):
        with open(os.path.join(folder, "seed-%02d" % number), "wb") as out:
            out.write(seed)


def config_file_seeds():
    # selector: bit 0 one of the program's keys (index in the bits above), bit 6 the lock message made one
    # line, bit 7 no file yet.
    cases = [
        (0x01 | (12 << 1), gbk("感谢使用Tovrek2010屏幕锁定功能..."), b"", b"", SETTINGS_FILE),
        (0x01 | (0 << 1), b"7", b"", b"", SETTINGS_FILE),
        (0x01 | (3 << 1), b"", b"", b"", HAND_EDITED),
        (0x00, b"127.0.0.1:1313", b"TimeSync", b"Servers", HAND_EDITED),
        (0x41 | (12 << 1), b"line one\r\nline two\n[FormSet]\nCK_1=0", b"", b"", SETTINGS_FILE),
        (0x01 | (6 << 1), b"C:\\" + gbk("图片") + b"\\pic.jpg", b"", b"", b""),
        (0x80, b"12", b"ShtuTime", b"DtHh", b""),
        (0x00, b"\"quoted\"", gbk("设置"), gbk("键"), SETTINGS_FILE.replace(b"\r\n", b"\n")),
        (0x01 | (4 << 1), b"True", b"", b"", b"[ShtuTime]\r\nDtHh=23"),
    ]
    for file in SETTINGS_FILES:
        cases.append((0x01 | (10 << 1), b"1", b"", b"", file))
    # The kept task: bits 0 to 5 also set the present, (selector & 0x3f) - 32 hours from the kept instant.
    cases += [
        (0x3e, b"0", b"Task", b"Daily", TASK_DAILY),  # missed by 30 hours: the next day's instant
        (0x10, b"Clock", b"Task", b"Mode", TASK_DAILY),  # 16 hours ahead: armed again
        (0x20, b"C:\\" + "工具".encode("utf-8") + b"\\a.exe", b"Task", b"Argument", TASK_REMINDER),  # due now: missed
        (0x14, b"1", b"Task", b"Action", TASK_ENDED),
    ]
    return [Provider().integral(selector, 0, 255).text(value).text(section).text(key).rest(file).bytes()
            for selector, value, section, key, file in cases]


def gbk_seeds():
    texts = [gbk("感谢使用Tovrek2010屏幕锁定功能...") * 8, gbk("请自定义您的图片..."), b"abc\x81", b"\x81\x40\xfe\xfe\x80\xff",
             b"", b"x" * 300]
    limits = [255, 10, 3, 1, 0, 255]
    return [bytes([limit >> 8, limit & 0xFF]) + text for limit, text in zip(limits, texts)]


def time_texts_seeds():
    seeds = []
    for day, target, now in [(0, b"12:00:00", b"11:59:59"), (1, b"07:05:00", b"07:05:00"), (0, b"00:00:00", b"23:59:59"),
                             (1, b"24:00:00", b"12:00:00"), (0, b"1:2:3", b"01:02:03")]:
        seeds.append(Provider().integral(0, 0, 4).integral(day, -128, 127).text(target).rest(now).bytes())
    seeds.append(Provider().integral(1, 0, 4).integral(1, 0, 1).integral(23, 0, 59).integral(59, 0, 59)
                 .integral(59, 0, 59).integral(0, 0, 59).integral(0, 0, 59).integral(1, 0, 59)
                 .integral(90061, -2**31, 2**31 - 1).bytes())
    for minutes in [b"30", b"0.5", b"299.99", b"300", b"0", b".025", b"1.5.0", b"", b"00000299"]:
        seeds.append(Provider().integral(2, 0, 4).rest(minutes).bytes())
    seeds.append(Provider().integral(3, 0, 4).integral(8, 0, 2**32 - 1).bytes())
    for stored in [b"12", b"00", b" -12 ", b"True", b"false", b"2", b"7", b"32768", b"1.0", b"abc", b""]:
        seeds.append(Provider().integral(4, 0, 4).rest(stored).bytes())
    return seeds


def server_list_seeds():
    return [b"", b"time-a-g.nist.gov", b"127.0.0.1:1313, time.nist.gov", b"[::1]:13,[fe80::1],::1",
            b"host:0, host:65536, host:x, a b", b",,, time.nist.gov ,", b",".join(b"h%d" % i for i in range(20))]


def sync_session_seeds():
    def step(seed, op, delay=0):
        seed.boolean(delay == 0)
        if delay:
            seed.integral(delay, 0, 6000)
        return seed.integral(op, 0, 8)

    def pick(seed, index, count):
        return seed.integral(1, 0, 7).integral(index, 0, count - 1)

    seeds = []
    for reply, chunks in [(REPLIES[0], 1), (REPLIES[1], 3), (REPLIES[3], 1), (REPLIES[8], 1), (b"x" * 300, 1)]:
        for result in (0, 1, 2):
            seed = Provider()
            step(seed, 0).integral(14, 0, 14).boolean(False).boolean(False)  # the press: all 14 daytime servers
            step(seed, 1, 20)
            pick(seed, 2, 14)  # the third server resolves ...
            step(seed, 2, 30)
            pick(seed, 2, 14)  # ... connects ...
            size = (len(reply) + chunks - 1) // chunks
            for part in range(chunks):  # ... and answers, in pieces
                step(seed, 3, 40)
                pick(seed, 2, 14).text(reply[part * size:(part + 1) * size])
            seed.integral(result, 0, 2)  # how setting the clock went
            seeds.append(seed.bytes())
    seed = Provider()
    step(seed, 0).integral(3, 0, 14).boolean(True).boolean(True)  # three servers, the first and last NTP ones
    for _ in range(12):  # nobody answers: ticks until the attempt fails
        step(seed, 7, 1000)
    seeds.append(seed.bytes())
    seed = Provider()
    step(seed, 0).integral(14, 0, 14).boolean(False).boolean(False)
    step(seed, 6, 10)
    pick(seed, 0, 14)
    step(seed, 5, 10)
    pick(seed, 1, 14)
    step(seed, 8, 10).integral(0, 0, 7)  # "关闭"
    seeds.append(seed.bytes())
    return seeds


write("config_file", config_file_seeds())
write("gbk", gbk_seeds())
write("time_texts", time_texts_seeds())
write("daytime_reply", REPLIES)
write("server_list", server_list_seeds())
write("sync_session", sync_session_seeds())
write("ntp_reply", ntp_reply_seeds())
