#!/usr/bin/python3
"""Render a tmux `capture-pane -e` dump of the 80x25 board as a PNG.

Capture (private tmux server, killed afterwards):
    S=qtboard-shot-$$
    tmux -L $S -f /dev/null new-session -d -x 80 -y 25 \
        "cd examples && env TERM=xterm-256color LANG=C.UTF-8 ../build/qtboard; sleep 30"
    sleep 1; tmux -L $S capture-pane -p -e > board.ansi; tmux -L $S kill-server

Render (needs Debian's python3-pil):
    /usr/bin/python3 examples/render_screenshot.py board.ansi docs/board.png
"""
import re
import sys

from PIL import Image, ImageDraw, ImageFont

COLS, ROWS, CW, CH = 80, 25, 10, 20
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
PALETTE = ["000000", "AA0000", "00AA00", "AA5500", "0000AA", "AA00AA", "00AAAA", "AAAAAA",
           "555555", "FF5555", "55FF55", "FFFF55", "5555FF", "FF55FF", "55FFFF", "FFFFFF"]
DEFAULT_FG, DEFAULT_BG = 7, 0
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def rgb(index):
    """16 VGA colours, then the xterm 6x6x6 cube and grey ramp."""
    if index < 16:
        return "#" + PALETTE[index]
    if index < 232:
        index -= 16
        levels = [0, 95, 135, 175, 215, 255]
        return (levels[index // 36], levels[index // 6 % 6], levels[index % 6])
    grey = 8 + 10 * (index - 232)
    return (grey, grey, grey)


def apply_sgr(params, fg, bg):
    codes = [int(p) if p else 0 for p in params.split(";")]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            fg, bg = DEFAULT_FG, DEFAULT_BG
        elif c == 39:
            fg = DEFAULT_FG
        elif c == 49:
            bg = DEFAULT_BG
        elif 30 <= c <= 37:
            fg = c - 30
        elif 90 <= c <= 97:
            fg = c - 90 + 8
        elif 40 <= c <= 47:
            bg = c - 40
        elif 100 <= c <= 107:
            bg = c - 100 + 8
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            if c == 38:
                fg = codes[i + 2]
            else:
                bg = codes[i + 2]
            i += 2
        i += 1
    return fg, bg


def parse(text):
    """Return a ROWS x COLS grid of (char, fg, bg); colour state carries across lines."""
    grid = [[(" ", DEFAULT_FG, DEFAULT_BG)] * COLS for _ in range(ROWS)]
    fg, bg = DEFAULT_FG, DEFAULT_BG
    for row, line in enumerate(text.split("\n")[:ROWS]):
        col, pos = 0, 0
        for m in list(SGR.finditer(line)) + [None]:
            end = m.start() if m else len(line)
            for ch in line[pos:end]:
                if col < COLS:
                    grid[row][col] = (ch, fg, bg)
                col += 1
            if m:
                fg, bg = apply_sgr(m.group(1), fg, bg)
                pos = m.end()
    return grid


def render(grid, out_path):
    img = Image.new("RGB", (COLS * CW, ROWS * CH), rgb(DEFAULT_BG))
    draw = ImageDraw.Draw(img)
    font = ImageFont.truetype(FONT, 16)
    for r, cells in enumerate(grid):
        for c, (ch, fg, bg) in enumerate(cells):
            x, y = c * CW, r * CH
            if bg != DEFAULT_BG:
                draw.rectangle([x, y, x + CW - 1, y + CH - 1], fill=rgb(bg))
            if ch == "\u2500":
                draw.rectangle([x, y + CH // 2 - 1, x + CW - 1, y + CH // 2], fill=rgb(fg))
            elif ch != " ":
                draw.text((x, y + 1), ch, font=font, fill=rgb(fg))
    img.save(out_path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: render_screenshot.py CAPTURE.ansi OUT.png")
    with open(sys.argv[1], encoding="utf-8") as f:
        render(parse(f.read()), sys.argv[2])
