#!/usr/bin/env python3
"""Writes the named seed files of tests/fuzz/corpus/ (the fuzzers add hash-named ones).

Run from anywhere: python3 tests/fuzz/make_seeds.py. The seeds are the default sheet, the
examples of the sheet, count and interface rules, and the hostile cases; each file's name says
its case. The kernel seeds follow the byte layout read by kernel_target.cpp.
"""
import os
import struct

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')

# The program's default sheet (tank/default.sheet), byte for byte.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tank',
                       'default.sheet'), encoding='latin-1', newline='') as sheet:
    DEFAULT = sheet.read()


def write(folder, name, data):
    if isinstance(data, str):
        data = data.encode('latin-1')
    os.makedirs(os.path.join(CORPUS, folder), exist_ok=True)
    with open(os.path.join(CORPUS, folder, name), 'wb') as f:
        f.write(data)


def default_with(old, new):
    assert old in DEFAULT, old
    return DEFAULT.replace(old, new)


SHEET = {
    'default-sheet': DEFAULT,
    'default-sheet-crlf': DEFAULT.replace('\n', '\r\n'),
    'conversion-examples': 'A = 4.60E+0000[m]\nsigma1 = 2.53e+0004\ntyp1 = 2--\ntyp1 = -2--\n'
                           'typ2 = 4--\nx1 = 4.6e\nx2 = 2.0--\nx3 = 1.2.3\nx4 = -\ny1 = .\ny2 =\n',
    'malformed-forms': 'x1 = -.\nx2 = e5\nx3 = +e-7\nx4 = 5.\ny1 = .5e\ny2 = 1e+\ny3 = --1\n'
                       'y4 = 1e5e5\n',
    'names-in-any-case': 'FI1 = 8.00E+0000[V]\nfI2 = 1.00E+0000[V]\nSIGMA2 = 1.54E+0005[S/m]\n'
                         'X10 = 2.530E-0001[m]\nalfa1 = 4.712e+0000[RAD]\n',
    'blanks-everywhere': '  x 1 = 9 . 8 9 E - 0 0 0 1 [m]\nt y p 2 = 4 - -\n s i g m a 1=2.53E+0004\n',
    'decimal-comma': 'x1 = 9,89E-0001[m]\nA = 4,60E+0000[m]\n',
    'index-then-letter': 'x1a = 5\nfi2 V = 3\ny10m = 1\n',
    'typ-ties-to-even': 'typ1 = 2.5\ntyp2 = 3.5\ntyp3 = -2.5\ntyp4 = 0.5\n',
    'later-line-wins': 'A = 1\nA = 4.6\nx1 = 1\nx1 = 2\n',
    'lines-without-effect': '\n    \nalfax1 = 3\nfoo = 1\n= 5\n12 = 3\nsigmax1 = 2\n',
    'indices-outside': 'sigma0 = 1\nsigma3 = 1\nx0 = 1\nx5 = 1\nx9 = 1\nx20 = 1\ntyp10 = 1\n'
                       'a10 = 3\nsigma12 = 1\nx2147483647 = 1\nx2147483648 = 1\n'
                       'x99999999999999999999 = 1\nfi0001 = 7\n',
    'typ-beyond-32-bits': 'typ1 = 3e9\ntyp2 = -2147483649\ntyp3 = 2147483647\ntyp4 = -2147483648\n',
    'typ-beyond-64-bits': 'typ1 = 1e30\n',
    'typ-at-64-bit-edge': 'typ1 = 9223372036854775807\ntyp2 = -9223372036854775808\n'
                          'typ3 = 9223372036854775807.5\ntyp4 = 9223372036854775808\n',
    'extended-range-edges': 'x1 = 1e99999\nx2 = 1e-99999\nx3 = 1.18973149535723176502e+4932\n'
                            'x4 = 3.6e-4951\ny1 = 1e4933\ny2 = 12345678901234567890123\n'
                            'y3 = 0.0000000000000000000000000000001\n',
    'nineteen-digits': 'x1 = 9999999999999999999\nx2 = 1.234567890123456789e27\n'
                       'x3 = 1.234567890123456789e-27\nx4 = 18446744073709551615\n',
    'control-characters': 'x1\t= 5\nA =\t4.6\nfi1 = 8\x00[V]\nx\x002 = 1\n\x7f\x01\x02\n',
    'invalid-utf8': 'x1 = \xc3\x28 1\n\xff\xfe = 3\nsigma1 = 2\xe2\x82 53\n\xc4\x8d = 1\n',
    'long-line': 'x1 = ' + '9' * 5000 + '\n' + 'A' * 20000 + '\n' + 'y1 = 0.' + '0' * 8000 + '1\n',
}

# Every row of the count table, and a few beside it.
COUNT = {
    '300': '300', 'empty': '', 'abc': 'abc', 'three-spaces': '   ', '12x': '12x',
    'space-12': ' 12', '12-space': '12 ', 'plus-5': '+5', 'minus-5': '-5', 'minus-12x': '-12x',
    '3.7': '3.7', 'dollar-10': '$10', 'x10': 'x10', '0x10': '0x10', 'int32-max': '2147483647',
    'int32-max-plus-1': '2147483648', '3000000000': '3000000000', 'int32-min': '-2147483648',
    'int32-min-minus-1': '-2147483649', 'dollar-FFFFFFFF': '$FFFFFFFF', 'tab-12': '\t12',
    'sign-then-hex': '-$10', 'minus-0x10': '-0x10', 'hex-prefix-alone': '0x',
    'hex-nine-digits': '$FFFFFFFFF', 'minus-stopped-large': '-21474836490',
    'nul-inside': '12\x0034',
}

JOB = {
    'default-sheet': DEFAULT,
    'a-zero': default_with('A = 4.60E+0000[m]', 'A = 0'),
    'a-zero-no-electrodes': 'A = 0\nsigma1 = 1\nsigma2 = 1\n',
    'a-negative': default_with('A = 4.60E+0000[m]', 'A = -4.6'),
    'both-conductivities-zero': default_with('sigma1 = 2.53E+0004[S/m]\nsigma2 = 1.54E+0005[S/m]',
                                             'sigma1 = 0\nsigma2 = 0'),
    'one-conductivity-negative': default_with(
        'sigma1 = 2.53E+0004[S/m]\nsigma2 = 1.54E+0005[S/m]', 'sigma1 = -1\nsigma2 = 1'),
    'probe-outside': default_with('x15 = 2.507E+0000[m]', 'x15 = 9.9'),
    'probe-negative': default_with('y12 = 8.510E-0001[m]', 'y12 = -1'),
    'probe-halfway': default_with('x10 = 2.530E-0001[m]', 'x10 = 0.0115'),
    # 2^32 + 11 cells: only the low 32 bits fall on the grid.
    'probe-aliased-by-low-32-bits': default_with('x10 = 2.530E-0001[m]',
                                                 'x10 = 9.8784248061E+0007[m]'),
    'electrode-huge': default_with('x1 = 9.89E-0001[m]', 'x1 = 1e30'),
    'electrode-potential-huge': default_with('Fi1 = 8.00E+0000[V]', 'Fi1 = 1e4000'),
    'electrode-potential-beyond-32-bits': default_with('Fi1 = 8.00E+0000[V]', 'Fi1 = 3000'),
    'electrode-covers-tank': default_with('A = 4.60E+0000[m]',
                                          'A = 4.6\ntyp1 = 1\nx1 = 2.3\ny1=2.3\nA = 46'),
    'angle-infinite': default_with('alfa1 = 4.712E+0000[rad]', 'alfa1 = 1e99999'),
    'tank-side-tiny': default_with('A = 4.60E+0000[m]', 'A = 1e-4940'),
    'tank-side-infinite': default_with('A = 4.60E+0000[m]', 'A = 1e99999'),
    'empty-sheet': '',
    'binary-junk': bytes(range(256)) * 4,
}

# Kernel inputs: byte 0 the plan (sweeps index | batches index << 3 | range << 5; sweeps index 7
# takes one more byte), the fast kernel's machine (SIMD target | vectors << 2 | threads index
# << 4), the two conductivities (a byte < 0x80 picks a table entry), the field
# layout (fixed share | random walls 4 | from the set-up 8), 8 seed bytes, then planted cells.
SIGMA = {'0': 0, '-0': 1, '1': 2, '253': 3, '1540': 4, '3': 8, '-1': 9, 'tiny': 12, 'max': 14,
         'inf': 20, 'nan': 21}
LONG = {-1: 0, 4: 1, 7: 2, 8: 3, 9: 4, 16: 5, 17: 6, 25: 7}


def plan(sweeps_index, batches_index, field_range, longer=None, target=0, vectors=0, threads=0):
    head = bytes([sweeps_index | (batches_index << 3) | (field_range << 5)])
    head += bytes([LONG[longer]]) if sweeps_index == 7 else b''
    return head + bytes([target | (vectors << 2) | (threads << 4)])


def sig(name):
    return bytes([SIGMA[name]])


def layout(fixed=0, walls=False, setup=False):
    return bytes([fixed | (4 if walls else 0) | (8 if setup else 0)])


def seed(n):
    return struct.pack('<Q', n)


def cell(x, y, free, value):
    return bytes([x, y, 1 if free else 0]) + struct.pack('<i', value)


KERNEL = {
    'default-set-up': plan(0, 0, 0) + sig('253') + sig('1540') + layout(setup=True) + seed(1),
    'default-set-up-three-batches': plan(5, 3, 0) + sig('253') + sig('1540') + layout(setup=True)
    + seed(2),
    'both-conductivities-zero': plan(0, 0, 0) + sig('0') + sig('0') + layout() + seed(3),
    'zero-field-zero-conductivities': plan(0, 0, 4) + sig('0') + sig('0') + layout() + seed(3),
    'conductivities-cancel': plan(0, 0, 1) + sig('1') + sig('-1') + layout() + seed(4),
    'full-range-wrap': plan(3, 2, 7) + sig('1') + sig('1') + layout(1) + seed(5),
    'near-sum-bound': plan(0, 0, 3) + sig('253') + sig('1540') + layout(2) + seed(6),
    'small-negative-sums': plan(0, 0, 1) + sig('1') + sig('1') + layout(1) + seed(7),
    'infinite-conductivity': plan(0, 0, 0) + sig('inf') + sig('1') + layout() + seed(8),
    'nan-conductivity': plan(0, 0, 0) + sig('nan') + sig('1') + layout() + seed(9),
    'extreme-conductivities': plan(0, 0, 5) + sig('max') + sig('max') + layout() + seed(10),
    'denormal-conductivity': plan(0, 0, 0) + sig('tiny') + sig('0') + layout() + seed(11),
    'random-walls': plan(0, 0, 7) + sig('253') + sig('1540') + layout(1, walls=True) + seed(12),
    'mostly-fixed': plan(3, 0, 0) + sig('1') + sig('1') + layout(3) + seed(13),
    'no-sweep': plan(6, 2, 0) + sig('0') + sig('0') + layout() + seed(14),
    'negative-sweeps': plan(7, 2, 0, -1) + sig('0') + sig('0') + layout() + seed(15),
    'four-sweeps': plan(7, 0, 0, 4) + sig('253') + sig('1540') + layout(setup=True) + seed(18),
    'seven-sweeps-part-of-a-pass': plan(7, 0, 5, 7) + sig('1') + sig('1') + layout(1) + seed(19),
    'eight-sweeps-one-pass': plan(7, 2, 0, 8) + sig('253') + sig('1540') + layout(setup=True)
    + seed(20),
    'nine-sweeps-two-threads': plan(7, 0, 0, 9, threads=3, vectors=1) + sig('253') + sig('1540')
    + layout(setup=True) + seed(24),
    'twenty-five-sweeps-three-threads': plan(7, 2, 0, 25, threads=6, vectors=1) + sig('253')
    + sig('1540') + layout(1) + seed(25),
    'seventeen-sweeps-three-threads-two-vectors': plan(7, 0, 7, 17, threads=5, vectors=2)
    + sig('1') + sig('3') + layout(2) + seed(26),
    'second-simd-target': plan(7, 0, 0, 16, target=2) + sig('253') + sig('1540')
    + layout(setup=True) + seed(27),
    'third-simd-target-two-threads': plan(7, 3, 1, 9, target=3, threads=3) + sig('1') + sig('1')
    + layout(1) + seed(28),
    'nine-sweeps-two-passes': plan(7, 0, 0, 9) + sig('253') + sig('1540') + layout(setup=True)
    + seed(21),
    'seventeen-sweeps-three-passes': plan(7, 2, 2, 17) + sig('1') + sig('1540') + layout(2)
    + seed(22),
    'twenty-five-sweeps-full-range': plan(7, 0, 7, 25) + sig('253') + sig('1') + layout(1)
    + seed(23),
    # The interface examples: equal conductivities, 3 over 0 gives 2 and 5 over 0 gives 2.
    'interface-ties': plan(0, 0, 4) + sig('1') + sig('1') + layout(3) + seed(16)
    + cell(10, 99, False, 3) + cell(10, 101, False, 0) + cell(10, 100, True, 0)
    + cell(20, 99, False, 5) + cell(20, 101, False, 0) + cell(20, 100, True, 0),
    'interface-fixed-cell': plan(0, 0, 0) + sig('253') + sig('1540') + layout() + seed(17)
    + cell(50, 100, False, 7000000),
}

for folder, seeds in (('sheet', SHEET), ('count', COUNT), ('job', JOB), ('kernel', KERNEL)):
    for name, data in seeds.items():
        write(folder, name, data)
