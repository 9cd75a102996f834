#!/usr/bin/env python3
"""Draws the add-in's pictures and synthesises its two wave sounds.

Everything in this folder except this script is its output:
    python3 resources/media/make_media.py
Pure Python (zlib, struct, wave): no imaging library needed.
"""
import math
import os
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------- pictures

class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(bg) for _ in range(w * h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            a = c[3] if len(c) > 3 else 255
            if a == 255:
                self.px[y * self.w + x] = [c[0], c[1], c[2], 255]
            else:
                d = self.px[y * self.w + x]
                k = a / 255.0
                out_a = a + d[3] * (1 - k)
                if out_a == 0:
                    return
                mix = [int(round((c[i] * a + d[i] * d[3] * (1 - k)) / out_a)) for i in range(3)]
                self.px[y * self.w + x] = mix + [int(round(out_a))]

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(int(round(x0 + (x1 - x0) * i / n)), int(round(y0 + (y1 - y0) * i / n)), c)

    def disc(self, cx, cy, r, c):
        # Anti-aliased by 4x4 supersampling at the rim.
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                inside = 0
                for sy in range(4):
                    for sx in range(4):
                        dx = x + (sx + 0.5) / 4 - cx
                        dy = y + (sy + 0.5) / 4 - cy
                        inside += dx * dx + dy * dy <= r * r
                if inside:
                    a = (c[3] if len(c) > 3 else 255) * inside // 16
                    self.set(x, y, (c[0], c[1], c[2], a))

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            rows = FONT.get(ch.upper(), FONT['?'])
            for ry, bits in enumerate(rows):
                for rx in range(5):
                    if bits & (1 << (4 - rx)):
                        self.fill(x + rx * scale, y + ry * scale,
                                  x + rx * scale + scale - 1, y + ry * scale + scale - 1, c)
            x += 6 * scale
        return x

    def png(self, name):
        raw = b''.join(b'\x00' + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))

        def chunk(kind, data):
            return (struct.pack('>I', len(data)) + kind + data +
                    struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))

        data = (b'\x89PNG\r\n\x1a\n' +
                chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
        with open(os.path.join(HERE, name + '.png'), 'wb') as f:
            f.write(data)


# A 5x7 font for the few words the pictures carry.
FONT = {
    'A': [14, 17, 17, 31, 17, 17, 17], 'B': [30, 17, 17, 30, 17, 17, 30],
    'C': [14, 17, 16, 16, 16, 17, 14], 'D': [30, 17, 17, 17, 17, 17, 30],
    'E': [31, 16, 16, 30, 16, 16, 31], 'I': [14, 4, 4, 4, 4, 4, 14],
    'K': [17, 18, 20, 24, 20, 18, 17], 'N': [17, 25, 21, 19, 17, 17, 17],
    'O': [14, 17, 17, 17, 17, 17, 14], 'P': [30, 17, 17, 30, 16, 16, 16],
    'R': [30, 17, 17, 30, 20, 18, 17], 'T': [31, 4, 4, 4, 4, 4, 4],
    'W': [17, 17, 17, 21, 21, 21, 10], 'Y': [17, 17, 10, 4, 4, 4, 4],
    ' ': [0] * 7, '?': [14, 17, 1, 2, 4, 0, 4], '!': [4, 4, 4, 4, 4, 0, 4],
}

INK = (0, 0, 0, 255)
PAPER = (255, 255, 255, 255)
GREY = (128, 128, 128, 255)
BLUE = (16, 64, 160, 255)
GREEN = (0, 140, 40, 255)
RED = (200, 30, 30, 255)
YELLOW = (250, 210, 60, 255)


def page(c, x0=2, y0=1, x1=11, y1=14):
    c.fill(x0, y0, x1, y1, PAPER)
    c.frame(x0, y0, x1, y1, GREY)
    for y in range(y0 + 3, y1 - 1, 2):
        c.line(x0 + 2, y, x1 - 2, y, (150, 150, 190, 255))


def badge(c, sign, colour):
    c.disc(11.5, 11.5, 4.5, colour)
    c.line(9, 11, 14, 11, PAPER)
    c.line(9, 12, 14, 12, PAPER)
    if sign == '+':
        c.line(11, 9, 11, 14, PAPER)
        c.line(12, 9, 12, 14, PAPER)


def toolbar_pictures():
    for name, sign, colour, whole in [('insertall', '+', GREEN, True), ('removeall', '-', RED, True),
                                      ('insertone', '+', GREEN, False), ('removeone', '-', RED, False)]:
        c = Canvas(16, 16)
        if whole:
            page(c, 4, 0, 13, 10)
            page(c, 1, 3, 10, 14)
        else:
            page(c, 2, 1, 11, 14)
            c.fill(4, 6, 9, 8, YELLOW)
        badge(c, sign, colour)
        c.png(name)

    c = Canvas(16, 16)  # options: a dialog with two ticked boxes
    c.fill(1, 2, 14, 13, (236, 236, 236, 255))
    c.frame(1, 2, 14, 13, GREY)
    c.fill(1, 2, 14, 4, BLUE)
    for y in (6, 10):
        c.fill(3, y, 5, y + 2, PAPER)
        c.frame(3, y, 5, y + 2, INK)
        c.line(7, y + 1, 12, y + 1, GREY)
    c.set(4, 7, GREEN)
    c.png('options')

    c = Canvas(16, 16)  # project information: a bar chart
    c.line(1, 14, 14, 14, INK)
    c.line(1, 1, 1, 14, INK)
    for x, h, col in [(3, 6, BLUE), (7, 10, GREEN), (11, 4, RED)]:
        c.fill(x, 14 - h, x + 2, 13, col)
    c.png('projectinformation')

    c = Canvas(16, 16)  # support form: a window with an error mark
    c.fill(0, 1, 13, 12, PAPER)
    c.frame(0, 1, 13, 12, GREY)
    c.fill(0, 1, 13, 3, BLUE)
    c.disc(11.5, 11.5, 4.5, RED)
    c.line(10, 10, 13, 13, PAPER)
    c.line(13, 10, 10, 13, PAPER)
    c.png('showerrform')

    for name, glyph, colour in [('about', 'I', BLUE), ('help', '?', (30, 120, 200, 255))]:
        c = Canvas(16, 16)
        c.disc(7.5, 7.5, 7.5, colour)
        c.text(5, 4, glyph, PAPER)
        c.png(name)

    c = Canvas(16, 16)  # refresh: a round arrow
    for i in range(0, 300, 4):
        a = math.radians(i + 60)
        for r in (5.0, 5.6, 6.2):
            c.set(int(round(7.5 + r * math.cos(a))), int(round(7.5 - r * math.sin(a))), GREEN)
    for dx, dy in [(0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (0, 2), (-1, 0), (0, -1)]:
        c.set(12 + dx, 3 + dy, GREEN)
    c.png('refresh')

    c = Canvas(16, 16)  # copy: two pages
    page(c, 1, 0, 9, 10)
    page(c, 6, 5, 14, 15)
    c.png('copy')


def notify_picture():
    c = Canvas(32, 32)
    c.disc(16, 16.5, 14.5, (120, 0, 0, 90))
    c.disc(15.5, 15.5, 14.5, RED)
    c.disc(13, 12, 6, (255, 255, 255, 45))
    for t in (-1, 0, 1):
        c.line(10 + t, 10, 21 + t, 21, PAPER)
        c.line(21 + t, 10, 10 + t, 21, PAPER)
    c.png('notify')


def logo_picture():
    c = Canvas(140, 32)
    c.fill(0, 2, 27, 29, BLUE)
    c.text(4, 6, 'T', YELLOW, 3)
    c.text(33, 4, 'POWERED BY', GREY)
    c.text(33, 14, 'TARNWICK', BLUE, 2)
    c.png('logo')


def app_icon():
    c = Canvas(32, 32)
    c.fill(1, 1, 30, 30, BLUE)
    c.frame(1, 1, 30, 30, (8, 32, 96, 255))
    c.text(9, 6, 'T', YELLOW, 3)
    c.png('tarnwick')

def button_face():
    # Resource 101: the face of the add-in's menu entry and toolbar button, 19 x 20.
    c = Canvas(19, 20)
    c.fill(1, 1, 17, 18, BLUE)
    c.frame(1, 1, 17, 18, (8, 32, 96, 255))
    c.text(5, 3, 'T', YELLOW, 2)
    c.png('101')

# ---------------------------------------------------------------- sounds

RATE = 11025


def write_wave(name, samples):
    with wave.open(os.path.join(HERE, name + '.wav'), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(max(0, min(255, int(round(128 + 110 * s)))) for s in samples))


def tone(freq, seconds, decay=4.0, volume=0.6):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-decay * t) * min(1.0, i / 60.0) * min(1.0, (n - i) / 60.0)
        out.append(volume * env * (math.sin(2 * math.pi * freq * t) +
                                   0.3 * math.sin(4 * math.pi * freq * t)))
    return out


def mix(parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) / len(parts) for i in range(n)]


def sounds():
    # ABOUT: a short rising chime, played once.
    chime = []
    for f in (659.25, 783.99, 1046.5):
        chime += tone(f, 0.16, decay=6.0)
    chime += tone(1318.5, 0.5, decay=5.0)
    write_wave('about', chime)

    # CREDITS: a calm two-bar tune that loops without a seam.
    melody = [523.25, 659.25, 783.99, 659.25, 587.33, 698.46, 880.0, 698.46,
              523.25, 659.25, 783.99, 1046.5, 987.77, 783.99, 587.33, 523.25]
    bass = [130.81, 174.61, 196.0, 130.81]
    beat = 0.18
    lead = []
    for f in melody:
        lead += tone(f, beat, decay=3.0, volume=0.5)
    low = []
    for f in bass:
        low += tone(f, beat * 4, decay=1.2, volume=0.6)
    write_wave('credits', mix([lead, low]))


if __name__ == '__main__':
    toolbar_pictures()
    notify_picture()
    logo_picture()
    app_icon()
    button_face()
    sounds()
