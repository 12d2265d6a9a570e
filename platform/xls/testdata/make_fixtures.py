#!/usr/bin/python3
# Writes the spreadsheet fixtures of the tests (needs python3-xlwt; neither
# the build nor the tests run this). Run it in this folder and commit the
# files it writes.
import datetime
import xlwt

# Built-in format 14 ("M/D/YY"), so a reader recognises the date without a
# custom format.
DATE = xlwt.easyxf(num_format_str="M/D/YY")
DATETIME = xlwt.easyxf(num_format_str="M/D/YY h:mm")

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Data")
rows = [
    ["番号", "名前", "金額", "日付", "メモ"],
    [1, "山田太郎", 12.5, datetime.date(2024, 3, 1), "一行目\n二行目"],
    [2, "鈴木", 1234567, datetime.datetime(2024, 3, 2, 10, 30, 15), "한"],
    [3, "", 0.1, "", "a\tb\r\nc"],
]
for y, row in enumerate(rows):
    for x, value in enumerate(row):
        if isinstance(value, datetime.datetime):
            sheet.write(y, x, value, DATETIME)
        elif isinstance(value, datetime.date):
            sheet.write(y, x, value, DATE)
        elif value != "":
            sheet.write(y, x, value)
# Rows 5 to 8 empty; row 9 must never be read.
sheet.write(8, 0, "後")
sheet.write(8, 1, 9)
book.add_sheet("Second").write(0, 0, "second sheet")
book.save("cells.xls")
