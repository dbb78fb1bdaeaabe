#!/usr/bin/env python3
"""Moves each level's spare axes and star thresholds one step toward the difficulty goals,
from a table the bot measured:

    build/default/src/copperdrake --headless --autoplay --levels 1-100 --tries 20 --skill all > table.txt
    tools/tune-curve.py table.txt      # edits the level scenes (1-25) and tools/level-design.txt
    tools/make-chapters.py             # then writes levels 26-100 again; measure, repeat

The goals: the expert wins every level with 3 stars and a few weapons to spare; the
average player wins at least 70% of tries; the average 3-star rate follows a saw-tooth
that falls across each group of five (a boss ends each) and across the chapter, and
rises again after each boss. Only the stock of plain axes and the two thresholds move:
what a level is made of stays as designed. (The stock that moves is the first kind a
level lists, its plain axes where it has them.)
"""

import math
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "content" / "scenes"
TABLE = ROOT / "tools" / "level-design.txt"

EXPERT_SPARE = (3, 7)   # weapons the expert should have left
AVERAGE_WINS = 75       # % of tries, with a margin over the 70% goal
TOLERANCE = 10          # % either side of the 3-star goal


def three_star_goal(level):
    """The average player's 3-star rate, in %: a saw-tooth over each chapter."""
    chapter, within = divmod(level - 1, 25)
    group, place = divmod(within, 5)
    return max(5, round(85 - 8 * chapter - 5 * group - 9 * place))


def read_table(path):
    rows = {}
    for line in Path(path).read_text().splitlines()[1:]:
        cells = line.split()
        if len(cells) != 9:
            continue
        level, skill = int(cells[0]), cells[1]
        rows.setdefault(level, {})[skill] = {"won": float(cells[3]), "three": float(cells[4]), "left": float(cells[6]),
                                             "died": float(cells[8])}
    return rows


class SceneLevel:
    """A hand-made level scene: its axes and thresholds edited in place."""

    def __init__(self, level):
        self.path = SCENES / f"Level{level:03d}.json"
        self.text = self.path.read_text()

    def get(self):
        axes = int(re.search(r'"PlayerWeapons", "\w+": (\d+)', self.text).group(1))
        two = int(re.search(r'"twoStars": (\d+)', self.text).group(1))
        three = int(re.search(r'"threeStars": (\d+)', self.text).group(1))
        return axes, two, three

    def set(self, axes, two, three):
        self.text = re.sub(r'("PlayerWeapons", "\w+": )\d+', rf"\g<1>{axes}", self.text)
        self.text = re.sub(r'("twoStars": )\d+', rf"\g<1>{two}", self.text)
        self.text = re.sub(r'("threeStars": )\d+', rf"\g<1>{three}", self.text)
        self.path.write_text(self.text)


class TableLevel:
    """A level of the design table: its arsenal and stars cells edited in place."""

    def __init__(self, level, lines):
        self.lines = lines
        self.index = next(i for i, l in enumerate(lines) if l.startswith(f"{level} |"))

    def cells(self):
        return [c.strip() for c in self.lines[self.index].split("|")]

    def get(self):
        cells = self.cells()
        axes = int(cells[5].split()[1])
        two, three = (int(n) for n in cells[6].split())
        return axes, two, three

    def set(self, axes, two, three):
        cells = self.cells()
        words = cells[5].split()
        words[1] = str(axes)
        cells[5] = " ".join(words)
        cells[6] = f"{two} {three}"
        self.lines[self.index] = " | ".join(cells)


def tune(level, rows, holder):
    axes, two, three = holder.get()
    expert, average = rows["expert"], rows["average"]
    notes = []
    if expert["won"] < 100:
        return [f"the expert wins only {expert['won']:.0f}%: mend the design"]
    if average["won"] < 70 and average["died"] > 100 - AVERAGE_WINS:
        notes.append(f"the average player dies in {average['died']:.0f}% of tries: mend the design")
    more = 0
    if expert["left"] < EXPERT_SPARE[0]:
        more = math.ceil(EXPERT_SPARE[0] - expert["left"])
    elif average["won"] < AVERAGE_WINS and average["won"] + average["died"] < 100:
        more = 1  # it ran out of weapons; deaths are the design's to mend
    elif expert["left"] > EXPERT_SPARE[1] and level % 5 != 0:
        # A boss keeps its stock: its hit points need every throw without the kegs.
        more = -math.floor(expert["left"] - EXPERT_SPARE[1])
    if more:
        axes = max(1, axes + more)
        three += more
        notes.append(f"axes {more:+d}")
    # The expert reaches three stars on every try; the average player as often as the goal.
    reach = math.floor(expert["left"] + more)
    goal = three_star_goal(level)
    if not more:
        if average["three"] > goal + TOLERANCE and three + 1 <= reach:
            three += 1
        elif average["three"] < goal - TOLERANCE:
            three -= 1
    if level % 5 == 0:
        three = reach  # a boss asks for a clean fight
    three = max(3, min(three, reach))
    two = max(2, three - 2)
    old = holder.get()
    if (axes, two, three) != old:
        holder.set(axes, two, three)
        notes.append(f"stars {old[1]}/{old[2]} -> {two}/{three}")
    return notes


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rows = read_table(sys.argv[1])
    lines = TABLE.read_text().split("\n")
    for level in sorted(rows):
        if set(rows[level]) < {"expert", "average"}:
            continue
        holder = SceneLevel(level) if level <= 25 else TableLevel(level, lines)
        notes = tune(level, rows[level], holder)
        if notes:
            print(f"level {level}: " + ", ".join(notes))
    TABLE.write_text("\n".join(lines))


if __name__ == "__main__":
    main()
