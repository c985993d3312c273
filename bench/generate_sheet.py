#!/usr/bin/env python3
"""Writes a realistic order sheet as a spreadsheet saves it as CSV, the same every time (fixed seed),
and the same sheet's two numbers alone.

usage: generate_sheet.py DIR [RECORDS]
  sheet.csv    a header, then RECORDS records: an id, a name (in double quotes when it holds a
               comma), a date, a quantity, a price and a free-text note (in double quotes when it
               holds a comma or a double quote, which is doubled), such as
               A-0000042,"Smith, John",2024-03-07,12,4.75,"leave at the door, ring twice"
  numbers.csv  the quantity and the price of every record, comma-separated, no header
"""
import random
import sys

FIRST = ["John", "Mary", "Wei", "Li", "Anna", "Omar", "Yuki", "Carlos", "Ivan", "Fatima"]
LAST = ["Smith", "Wang", "Zhang", "Garcia", "Müller", "Sato", "Khan", "Rossi", "Novak", "Brown"]
WORDS = ["deliver", "before", "noon", "fragile", "leave", "at", "the", "door", "ring", "twice",
         "gift", "wrap", "invoice", "to", "office", "call", "first", "寄到", "前台", "谢谢"]


def quoted(text):
    if "," in text or '"' in text:
        return '"' + text.replace('"', '""') + '"'
    return text


def main():
    folder = sys.argv[1]
    records = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000_000
    rng = random.Random(42)
    # Names and notes from pools, so that writing ten million records takes seconds, not minutes.
    names = [quoted(f"{rng.choice(LAST)}, {rng.choice(FIRST)}") if rng.random() < 0.3
             else f"{rng.choice(FIRST)} {rng.choice(LAST)}" for _ in range(997)]
    notes = []
    for _ in range(1009):
        words = rng.choices(WORDS, k=rng.randint(0, 8))
        if words and rng.random() < 0.2:
            words.insert(rng.randrange(len(words)), ",")
        if words and rng.random() < 0.05:
            words[0] = '"' + words[0] + '"'
        notes.append(quoted(" ".join(words).replace(" ,", ",")))
    dates = [f"2024-{month:02}-{day:02}" for month in range(1, 13) for day in range(1, 29)]
    quantities = [str(q) for q in range(1, 1000)]
    prices = [f"{rng.randint(1, 99999) / 100:.2f}" for _ in range(4001)]
    with open(f"{folder}/sheet.csv", "w", encoding="utf-8", newline="") as sheet, \
            open(f"{folder}/numbers.csv", "w", encoding="utf-8", newline="") as numbers:
        sheet.write("id,name,date,quantity,price,note\n")
        sheet_lines = []
        number_lines = []
        for i in range(records):
            quantity = quantities[rng.randrange(999)]
            price = prices[rng.randrange(4001)]
            sheet_lines.append(f"A-{i:07},{names[i % 997]},{dates[i % 336]},{quantity},{price},"
                               f"{notes[(i * 7) % 1009]}\n")
            number_lines.append(f"{quantity},{price}\n")
            if len(sheet_lines) == 100_000:
                sheet.write("".join(sheet_lines))
                numbers.write("".join(number_lines))
                sheet_lines.clear()
                number_lines.clear()
        sheet.write("".join(sheet_lines))
        numbers.write("".join(number_lines))


if __name__ == "__main__":
    main()
