#!/usr/bin/env python3
# Writes the entry fixtures of the expansion tests: Shift_JIS text, CR LF.
# Run from this folder; the files are checked in as written.
import os

def item(no, **cols):
    f = [''] * 20
    f[1] = '%03d' % no
    for k, v in cols.items():
        f[int(k[1:])] = v
    return '\t'.join(f[1:20])

def write(path, lines):
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    with open(path, 'wb') as fh:
        fh.write(''.join(l + '\r\n' for l in lines).encode('cp932'))

# A pattern of three items: the second relates to the pattern's first item,
# the third inherits that relation.
write('root/Pattern/pat1.ent', [
    item(1, c2='Label', c4='p1'),
    item(2, c2='Text', c4='p2', c11='1'),
    item(3, c2='Text', c4='p3'),
])

# A module of four items and its occurrence data of three records.
write('root/User/u1/Module/mod1.ent', [
    item(1, c2='Label', c4='L', c9='1'),
    item(2, c2='Text', c4='T', c9='2', c11='1'),
    item(3, c2='RdGrp', c9='3'),
    item(4, c2='Radio', c4='R', c5='on'),
])
write('root/User/u1/Data/occ.dat', [
    'a1\ta2\ta3\ta4',
    'b1\tb2\tb3\tb4',
    'c1\tc2\tc3\tc4',
])

# The module entry: a label, the module in row 2, a Text relating to the
# label after the module (item 4), that label.
write('root/User/u1/Entry/modtest.ent', [
    item(1, c2='Label', c4='head', c8='1', c9='1'),
    item(2, c2='Module', c7='mod1', c8='2', c11='occ'),
    item(3, c2='Text', c8='9', c9='1', c11='4'),
    item(4, c2='Label', c4='tail', c8='10', c9='1'),
])

# The shop entry: a pattern, a module and two settings groups, a 6 x 2 table
# and a description block after the cells.
write('root/User/u1/Entry/shop.ent', [
    item(1, c2='Label', c4='見出し', c8='TOP'),
    item(2, c2='Text', c4='100', c8='1', c9='1', c11='%price'),
    item(3, c2='Pattern', c7='pat1', c8='2', c9='1'),
    item(4, c2='Module', c7='mod1', c8='3', c9='2', c11='occ'),
    item(5, c2='Output', c4='合計%price円', c8='3', c9='1', c11='2'),
    item(6, c2='Submit', c4='送信', c8='LAST', c10='2;5;'),
])

def cell(n, row, col, member='', color='', w='', h=''):
    return '\t'.join([str(n), '', '1', str(row), str(col), '1', '1', '1', '0', '',
                      '0', '0', '0', member, color, w, h])

cells = [cell(0, 0, 0), cell(1, 0, 0, '1;'), cell(2, 0, 0, '6;'), cell(3, 0, 0)]
members = {4: '2;', 6: '3;', 8: '5;-;', 9: '4;'}
for n in range(4, 16):
    r, c = (n - 4) // 2 + 1, (n - 4) % 2 + 1
    if n == 5:
        cells.append(cell(n, r, c, '', '#FFCC00', '120', '40'))
    else:
        cells.append(cell(n, r, c, members.get(n, '')))
write('root/User/u1/Entry/shop.ess', [
    '0001\t220\t4\tショップ',
    '0002\t334\t4\t%msg',
    'GNUM\t12\t6\t2',
] + cells + [
    '0991',
    '説明の一行目',
    cell(5, 1, 2, '99;', '#000000'),
    'GNUM\t1\t1\t1',
])

# The table modtest reads into, derived by hand: three passes of the module
# (rows 3, 4, 5, each item taking the next field of its record), the Text's
# relation counted from its pass's first item (2, 6, 10), the groups numbered
# from the RdGrp of each pass, the Text after the module relating to item 15;
# column 18 holds the shift of the original items 2, 3 and 4.
def expected(no, **cols):
    return item(no, **cols).rsplit('\t', 1)[0]  # columns 1 to 18

write('modtest_expected.txt', [
    expected(1, c2='Label', c4='head', c8='1', c9='1'),
    expected(2, c2='Label', c4='a1', c8='3', c9='1', c11='occ', c18='0'),
    expected(3, c2='Text', c4='a2', c8='3', c9='2', c11='2', c18='11'),
    expected(4, c2='RdGrp', c4='a3', c8='3', c9='3', c10='4', c18='11'),
    expected(5, c2='Radio', c4='a4', c5='on', c6='1', c8='3', c9='3', c10='4'),
    expected(6, c2='Label', c4='b1', c8='4', c9='1'),
    expected(7, c2='Text', c4='b2', c8='4', c9='2', c11='6'),
    expected(8, c2='RdGrp', c4='b3', c8='4', c9='3', c10='8'),
    expected(9, c2='Radio', c4='b4', c5='on', c6='1', c8='4', c9='3', c10='8'),
    expected(10, c2='Label', c4='c1', c8='5', c9='1'),
    expected(11, c2='Text', c4='c2', c8='5', c9='2', c11='10'),
    expected(12, c2='RdGrp', c4='c3', c8='5', c9='3', c10='12'),
    expected(13, c2='Radio', c4='c4', c5='on', c6='1', c8='5', c9='3', c10='12'),
    expected(14, c2='Text', c8='9', c9='1', c11='15'),
    expected(15, c2='Label', c4='tail', c8='10', c9='1'),
])
