"""Checks that what the user's pages quote of the program's reports is what the program prints.

Usage: doc_output.py PROGRAM SOURCE_ROOT

In docs/ and docs/ja/, every indented block that begins with the heading of a report's table
(`threshold ...` or `level ...`) is the output, byte for byte, of the nearest indented command
above it (`tivorel --reliability`, `tivorel --accuracy ...`), run in the page's language: Japanese
under docs/ja/, English elsewhere. The reliability page's table of how the numbers move with
`--spread` and `--lapse` gives the program's row of threshold 0.500 for each pair, and the accuracy
page's table of typical set-ups gives, for each command listed under it in order, the levels
within and over 5 % and the two distances of the report.
"""

import os
import pathlib
import re
import subprocess
import sys

REPORT_HEADINGS = ("threshold ", "level ")
LOCALES = {"en": "C.UTF-8", "ja": "ja_JP.UTF-8"}


def run(program, arguments, language):
    """The program's standard output on a terminal with no display, in the language given."""
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE")}
    environment["LC_ALL"] = LOCALES[language]
    done = subprocess.run([program, *arguments], env=environment, capture_output=True, text=True,
                          timeout=60)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(arguments)}: status {done.returncode}: {done.stderr}")
    return done.stdout


def indented_blocks(text):
    """Each block of lines indented by four blanks, as (the line number of its start, its lines)."""
    blocks, current, start = [], [], 0
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith("    "):
            if not current:
                start = number
            current.append(line[4:])
        else:
            if current:
                blocks.append((start, current))
            current = []
    if current:
        blocks.append((start, current))
    return blocks


def command_of(line):
    """The arguments of a quoted command line, or nothing when the line is no command."""
    words = line.split()
    return words[1:] if len(words) > 1 and words[0] == "tivorel" else None


def quoted_output_problems(page, program, language):
    problems = []
    command = None
    for start, lines in indented_blocks(page.read_text(encoding="utf-8")):
        if len(lines) == 1 and command_of(lines[0]) is not None:
            command = command_of(lines[0])
        elif lines[0].startswith(REPORT_HEADINGS):
            if command is None:
                problems.append(f"{page}:{start}: a report's output with no command above it")
                continue
            expected = run(program, command, language)
            quoted = "\n".join(lines) + "\n"
            if quoted != expected:
                problems.append(f"{page}:{start}: not what `tivorel {' '.join(command)}` prints:\n"
                                f"--- quoted\n{quoted}--- printed\n{expected}")
    return problems


def table_rows(text, first_heading):
    """The cells of each row of the markdown table whose first heading cell starts as given."""
    rows, inside = [], False
    for line in text.splitlines():
        if line.startswith("|"):
            cells = [cell.strip() for cell in line.strip("|").split("|")]
            if cells[0].startswith(first_heading):
                inside = True
            elif inside and not set(cells[0]) <= set("-"):
                rows.append(cells)
        elif inside:
            break
    return rows


def number_in(cell):
    return re.match(r"[0-9.]+", cell).group(0)


def assumption_problems(page, program):
    """The table of --spread and --lapse against the report's row of threshold 0.500."""
    problems = []
    rows = table_rows(page.read_text(encoding="utf-8"), "`--spread`")
    if not rows:
        return [f"{page}: no table of --spread and --lapse"]
    for cells in rows:
        spread, lapse = number_in(cells[0]), number_in(cells[1])
        output = run(program, ["--reliability", "--spread", spread, "--lapse", lapse], "en")
        lines = output.splitlines()
        heading = lines[0].split()
        row = next(line.split() for line in lines[1:] if line.split()[0] == "0.500")
        printed = [row[heading.index(column)] for column in ("sd", "limits_one", "limits_two")]
        if cells[2:5] != printed:
            problems.append(f"{page}: spread {spread}, lapse {lapse}: {cells[2:5]} where the program "
                            f"prints {printed}")
    return problems


def level_list(levels):
    """"1–3, 5, 7" for the levels 1, 2, 3, 5 and 7; "—" for none."""
    parts, i = [], 0
    while i < len(levels):
        j = i
        while j + 1 < len(levels) and levels[j + 1] == levels[j] + 1:
            j += 1
        parts.append(f"{levels[i]}–{levels[j]}" if j >= i + 2 else
                     ", ".join(str(level) for level in levels[i:j + 1]))
        i = j + 1
    return ", ".join(parts) if parts else "—"


def setup_problems(page, program):
    """The typical set-ups against the commands listed under their table, in order."""
    text = page.read_text(encoding="utf-8")
    rows = table_rows(text, "Set-up") + table_rows(text, "設置")
    commands = [command_of(line) for _, lines in indented_blocks(text)
                if len(lines) > 1 and all(command_of(line) for line in lines) for line in lines]
    if len(rows) != len(commands) or not rows:
        return [f"{page}: {len(rows)} set-ups and {len(commands)} commands"]
    problems = []
    for cells, command in zip(rows, commands):
        lines = run(program, command, "en").splitlines()
        heading = lines[0].split()
        levels = [line.split() for line in lines[1:12]]
        within = [int(row[0]) for row in levels if row[heading.index("within_5%")] == "ok"]
        over = [int(row[0]) for row in levels if row[heading.index("within_5%")] == "over"]
        distances = re.findall(r"from (\d+) cm on", "\n".join(lines[12:]))
        printed = [level_list(within), level_list(over)] + [f"{d} cm" for d in distances]
        if cells[5:9] != printed:
            problems.append(f"{page}: `tivorel {' '.join(command)}`: {cells[5:9]} where the program "
                            f"prints {printed}")
    return problems


def main():
    program, root = sys.argv[1], pathlib.Path(sys.argv[2])
    problems = []
    pages = sorted((root / "docs").glob("*.md")) + sorted((root / "docs" / "ja").glob("*.md"))
    for page in pages:
        language = "ja" if page.parent.name == "ja" else "en"
        problems += quoted_output_problems(page, program, language)
        if page.name == "reliability.md":
            problems += assumption_problems(page, program)
        if page.name == "accuracy.md":
            problems += setup_problems(page, program)
    for problem in problems:
        print(problem)
    print(f"{len(pages)} pages checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
