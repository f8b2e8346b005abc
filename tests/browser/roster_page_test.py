#!/usr/bin/python3
"""The roster page in a real browser: Debian's chromium, headless, driven
through chromedriver by Debian's python3-selenium; one browser for all cases.

    roster_page_test.py CARLEDGER_HTML CARLEDGER_CSV ARTEFACTS_DIR

The fixture roster is made with carledger-csv import and edited with SQLite
as another tool would; the expected rows and sums are worked out here from
the record files themselves. Screenshots at 360 and 1280 pixels and the page
are kept in ARTEFACTS_DIR.
"""
import contextlib
import json
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import unicodedata
import unittest
import zlib

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

HTML, CSV, ARTEFACTS = (os.path.abspath(a) for a in sys.argv[1:4])
del sys.argv[1:4]

ROADNAMES = [('UNION PACIFIC', 'UP'), ('SANTA FE', 'ATSF'), ('CHEMIN DE FER DE QUÉBEC', 'QC'), ('PLACEHOLDER', 'XSS')]
#   number, category, scale, manufacturer, model, marks, cost, value, prototype marks, notes
ROSTER = [
    (1, 'HOPPER', 'HO', 'ATHEARN', '3-BAY HOPPER', 'UP', '14.95', '20.00', 'UP', ''),
    (2, 'BOX CAR', 'N', 'KATO', '40FT BOX', 'UP', '9.99', '12.50', 'UP', ''),
    (3, 'HOPPER', 'N', 'ATLAS', '2-BAY', 'ATSF', '11.00', '11.00', 'ATSF', 'Kadee couplers'),
    (4, 'TANK CAR', 'HO', 'ATHEARN', 'TANK', 'QC', '20.01', '30.99', 'QC', ''),
    (5, 'HOPPER', 'N', 'BOWSER', 'COVERED HOPPER', 'UP', '33.33', '44.44', 'UP', 'Weathered\nby hand'),
    (6, 'CABOOSE', 'HO', 'ATHEARN', 'CABOOSE', 'ATSF', '12.34', '9.99', 'ATSF', ''),
    (7, 'HOPPER', 'HO', 'ATLAS', '4-BAY', 'QC', '5.00', '7.50', 'UP', ''),
    (8, 'BOX CAR', 'N', 'ATLAS', '50FT BOX', 'ATSF', '25.00', '26.00', 'ATSF', ''),
    (9, 'HOPPER', 'N', 'KATO', 'ORE CAR', 'XSS', '1.00', '2.00', 'XSS', "</script><script>document.title='pwned'</script>"),
    (10, 'TANK CAR', 'N', 'ATLAS', 'TANK', 'UP', '19.99', '29.99', 'UP', ''),
]
HOSTILE_NAME = '<img src=x onerror=alert(1)>'
HOSTILE_MODEL = '<script>alert(2)'
HOSTILE_LOCATION = '"><b onmouseover=x>'


@contextlib.contextmanager
def database(path):
    """A connection to a record file, committed and closed at the end."""
    db = sqlite3.connect(path)
    try:
        with db:
            yield db
    finally:
        db.close()


def csv_field(v):
    v = str(v)
    return '"' + v.replace('"', '""') + '"' if any(c in v for c in ',"\n') else v


def write_csv(path, header, rows):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(','.join(header) + '\n')
        for r in rows:
            f.write(','.join(csv_field(v) for v in r) + '\n')


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    raw = b''.join(b'\0' + bytes(rgb) * width for _ in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def fold(s):
    return ''.join(c for c in unicodedata.normalize('NFD', s.lower()) if not '\u0300' <= c <= '\u036f')


def money(cents):
    mag = abs(cents)
    return ('-' if cents < 0 else '') + f'{mag // 100:,}.{mag % 100:02d}'


class RosterPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix='carledger-page-')
        os.makedirs(ARTEFACTS, exist_ok=True)
        d = cls.dir
        write_csv(f'{d}/cat.csv', ['CATEGORY'], [[c] for c in sorted({r[1] for r in ROSTER})])
        write_csv(f'{d}/scales.csv', ['SCALE'], [['HO'], ['N']])
        write_csv(f'{d}/roads.csv', ['ROADNAMES', 'RPTMARK'], ROADNAMES)
        write_csv(f'{d}/roster.csv', ['RECORDNUMBER', 'CATEGORY', 'MODSCALE', 'MODMFGR', 'MODMODEL', 'MODROAD',
                                      'MODNUMBER', 'COST', 'CURRENTVALUE', 'PROROAD', 'NOTES'],
                  [(n, c, s, m, mo, rd, 1000 + n, co, v, pr, no) for n, c, s, m, mo, rd, co, v, pr, no in ROSTER])
        for what, path in [('RRCAT', 'cat.csv'), ('SCALES', 'scales.csv'), ('ROADNAME', 'roads.csv'),
                           ('ROSTER', 'roster.csv')]:
            subprocess.run([CSV, 'import', what, path], cwd=d, check=True, stdout=subprocess.DEVNULL)
        # Another tool writes texts that the forms would have put in capitals.
        with database(f'{d}/ROADNAME.DAT') as db:
            db.execute("UPDATE records SET ROADNAMES = ? WHERE RPTMARK = 'XSS'", (HOSTILE_NAME,))
        with database(f'{d}/ROSTER.DAT') as db:
            db.execute('UPDATE records SET MODMODEL = ?, LOCATION = ? WHERE RECORDNUMBER = 9',
                       (HOSTILE_MODEL, HOSTILE_LOCATION))
        os.mkdir(f'{d}/photos')
        with open(f'{d}/photos/00002.PNG', 'wb') as f:
            f.write(png(40, 30, (200, 60, 40)))
        with open(f'{d}/photos/3.jpg', 'wb') as f:
            f.write(b'not a photo')
        made = subprocess.run([HTML, '--photos', 'photos', '-o', 'page.html'], cwd=d, capture_output=True, text=True)
        assert made.returncode == 0, made.stderr
        assert made.stderr == 'carledger-html: photo photos/3.jpg skipped: it is not a JPEG, PNG or WebP image\n', \
            made.stderr
        shutil.copy(f'{d}/page.html', f'{ARTEFACTS}/page.html')
        cls.url = 'file://' + d + '/page.html'
        cls.records, cls.names = cls.read_files()

        options = webdriver.ChromeOptions()
        options.binary_location = '/usr/bin/chromium'
        for a in ['--headless=new', '--disable-gpu', '--disable-dev-shm-usage', '--window-size=1280,900']:
            options.add_argument(a)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        options.set_capability('goog:loggingPrefs', {'performance': 'ALL'})
        cls.driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
        # Every dialog and every refused load is recorded instead of shown.
        cls.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': '''
            window.__dialogs = [];
            for (const k of ['alert', 'confirm', 'prompt']) window[k] = (m) => { window.__dialogs.push(k + ' ' + m); };
            window.__refused = [];
            document.addEventListener('securitypolicyviolation', (e) => window.__refused.push(e.violatedDirective + ' ' + e.blockedURI));
        '''})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.dir, ignore_errors=True)

    @classmethod
    def read_files(cls):
        with database(f'{cls.dir}/ROADNAME.DAT') as db:
            names = dict((m, n) for n, m in db.execute('SELECT ROADNAMES, RPTMARK FROM records'))
        with database(f'{cls.dir}/ROSTER.DAT') as db:
            db.row_factory = sqlite3.Row
            rows = [dict(r) for r in db.execute(
                'SELECT r.*, n.NOTES FROM records r LEFT JOIN notes n ON n.position = r.position')]
        return rows, names

    def load(self):
        self.driver.get(self.url)
        WebDriverWait(self.driver, 10).until(lambda d: d.find_element(By.ID, 'count').text != '')

    def js(self, script):
        return self.driver.execute_script(script)

    def shown_numbers(self):
        return self.js('return Array.from(document.querySelectorAll("#rows .row"), (e) => Number(e.dataset.number))')

    def fields_of(self, r):
        texts = [r[k] or '' for k in ('CATEGORY', 'MODSCALE', 'MODROAD', 'MODMFGR', 'MODMODEL', 'MODMATERIAL',
                                      'MODPAINT', 'LOCATION', 'PROMFGR', 'PROMODEL', 'PROROAD', 'NOTES')]
        texts += [self.names.get(r['MODROAD'], ''), self.names.get(r['PROROAD'], ''), money(r['COST']),
                  money(r['CURRENTVALUE'])]
        texts += [str(r[k]) for k in ('RECORDNUMBER', 'MODNUMBER', 'PRONUMBER')]
        return [fold(t) for t in texts]

    def expect_search(self, typed):
        words = fold(typed).split()
        want = sorted(r['RECORDNUMBER'] for r in self.records
                      if all(any(w in f for f in self.fields_of(r)) for w in words))
        box = self.driver.find_element(By.ID, 'search')
        box.send_keys(Keys.CONTROL, 'a', Keys.DELETE)
        box.send_keys(typed)
        self.assertEqual(self.shown_numbers(), want, typed)
        picked = [r for r in self.records if r['RECORDNUMBER'] in want]
        self.assertEqual(self.driver.find_element(By.ID, 'totals').text,
                         f'{len(want)} of {len(self.records)} pieces; cost ${money(sum(r["COST"] for r in picked))}, '
                         f'value ${money(sum(r["CURRENTVALUE"] for r in picked))}')
        return want

    def test_the_page_makes_no_request_and_runs_no_stored_text(self):
        self.driver.get_log('performance')
        self.load()
        requests = [json.loads(e['message'])['message'] for e in self.driver.get_log('performance')]
        urls = [m['params']['request']['url'] for m in requests if m['method'] == 'Network.requestWillBeSent']
        self.assertEqual([u for u in urls if u != self.url and not u.startswith('data:')], [])
        self.assertEqual(self.js('return performance.getEntriesByType("resource").filter(e => !e.name.startsWith("data:")).length'), 0)
        self.assertEqual(self.js('return window.__refused'), [])
        # The hostile texts show as text in the list, the railroad list and the record.
        self.assertEqual(self.expect_search('xss'), [9])
        row = self.driver.find_element(By.CSS_SELECTOR, '#rows .row')
        self.assertEqual(row.find_element(By.CSS_SELECTOR, '.c-road').text, 'XSS ' + HOSTILE_NAME)
        self.assertEqual(row.find_element(By.CSS_SELECTOR, '.c-model').text, HOSTILE_MODEL)
        self.assertIn('XSS ' + HOSTILE_NAME, [o.text for o in Select(self.driver.find_element(By.ID, 'f-road')).options])
        row.click()
        panel = {dt.text: dd.text for dt, dd in zip(self.driver.find_elements(By.CSS_SELECTOR, '#viewer dt'),
                                                    self.driver.find_elements(By.CSS_SELECTOR, '#viewer dd'))}
        self.assertEqual(panel['Notes'], ROSTER[8][9])
        self.assertEqual(panel['Location'], HOSTILE_LOCATION)
        self.assertEqual(self.js('return document.querySelectorAll("#viewer img, #rows img, #rows b, #viewer b").length'), 0)
        self.assertEqual(self.driver.title, 'CARLEDGER roster')
        self.assertEqual(self.js('return window.__dialogs'), [])
        with self.assertRaises(NoAlertPresentException):
            self.driver.switch_to.alert.text

    def test_search_finds_every_word_in_any_field_whatever_the_case_and_accents(self):
        self.load()
        self.assertEqual(self.expect_search('up hopper'), [1, 3, 5, 7])  # 3 by its notes, 7 by its prototype
        self.assertEqual(self.expect_search('quebec'), [4, 7])
        self.assertEqual(self.expect_search('Québec tank'), [4])
        self.assertEqual(self.expect_search('44.44'), [5])
        self.assertEqual(self.expect_search('hopper zzz'), [])

    def test_a_filter_and_a_sort_give_the_rows_in_order(self):
        self.load()
        Select(self.driver.find_element(By.ID, 'f-scale')).select_by_visible_text('N')
        heading = self.driver.find_element(By.CSS_SELECTOR, '#head .c-value')
        heading.click()
        in_n = sorted((r for r in self.records if r['MODSCALE'] == 'N'), key=lambda r: (r['CURRENTVALUE'], r['RECORDNUMBER']))
        self.assertEqual(self.shown_numbers(), [r['RECORDNUMBER'] for r in in_n])
        heading.click()
        self.assertEqual(self.shown_numbers()[:3], [5, 10, 8])
        self.assertEqual(self.shown_numbers(), [r['RECORDNUMBER'] for r in reversed(in_n)])
        Select(self.driver.find_element(By.ID, 'f-cat')).select_by_visible_text('HOPPER')
        self.assertEqual(self.shown_numbers(), [5, 3, 9])
        self.driver.find_element(By.CSS_SELECTOR, '#head .c-model').click()     # texts by their characters' codes
        self.assertEqual(self.shown_numbers(), [3, 9, 5])                          # 2-BAY, <script>, COVERED
        self.driver.find_element(By.CSS_SELECTOR, '#head .c-rnum').click()
        self.driver.find_element(By.CSS_SELECTOR, '#head .c-rnum').click()
        self.assertEqual(self.shown_numbers(), [9, 5, 3])

    def test_the_totals_by_category_type_are_the_sums_in_the_files(self):
        self.load()
        with database(f'{self.dir}/ROSTER.DAT') as db:
            want = [[c, str(n), money(cost), money(value)] for c, n, cost, value in db.execute(
                'SELECT CATEGORY, count(*), sum(COST), sum(CURRENTVALUE) FROM records GROUP BY CATEGORY ORDER BY CATEGORY')]
            everything = db.execute('SELECT count(*), sum(COST), sum(CURRENTVALUE) FROM records').fetchone()
        table = self.driver.find_element(By.XPATH, '//table[caption="By category-type"]')
        got = [[td.text for td in tr.find_elements(By.CSS_SELECTOR, 'td')] for tr in table.find_elements(By.CSS_SELECTOR, 'tbody tr')]
        self.assertEqual(got, want)
        self.assertEqual(table.find_element(By.CSS_SELECTOR, 'tfoot tr').text,
                         f'All {everything[0]} {money(everything[1])} {money(everything[2])}')

    def test_a_photo_shows_for_its_record_only_and_opens_full_size(self):
        self.load()
        thumbs = self.driver.find_elements(By.CSS_SELECTOR, '#rows img.thumb')
        self.assertEqual([t.find_element(By.XPATH, './../..').get_attribute('data-number') for t in thumbs], ['2'])
        self.assertEqual(self.js('return document.querySelector("#rows img.thumb").naturalWidth'), 40)
        thumbs[0].click()
        self.assertEqual(self.js('return [document.getElementById("viewer").className, document.querySelector("#viewer img").naturalWidth]'),
                         ['photo', 40])
        self.driver.find_element(By.TAG_NAME, 'body').send_keys(Keys.ESCAPE)
        self.assertFalse(self.driver.find_element(By.ID, 'viewer').is_displayed())

    def test_screenshots_on_a_phone_and_a_desktop(self):
        for width, height, mobile in [(1280, 900, False), (360, 780, True)]:
            self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                        {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': mobile})
            self.load()
            self.assertEqual(self.js('return document.documentElement.scrollWidth - document.documentElement.clientWidth'), 0)
            self.driver.save_screenshot(f'{ARTEFACTS}/page-{width}.png')
        self.driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

    def test_without_javascript_the_table_is_there_by_record_number(self):
        self.driver.execute_cdp_cmd('Emulation.setScriptExecutionDisabled', {'value': True})
        try:
            self.driver.get(self.url)
            rows = self.driver.find_elements(By.CSS_SELECTOR, 'table.inventory tbody tr')
            numbers = [int(r.find_element(By.CSS_SELECTOR, 'td').text) for r in rows]
            self.assertEqual(numbers, sorted(r['RECORDNUMBER'] for r in self.records))
            cells = rows[8].find_elements(By.CSS_SELECTOR, 'td')
            self.assertEqual(cells[3].text, 'XSS ' + HOSTILE_NAME)
            self.assertEqual(cells[16].text, ROSTER[8][9])
            self.assertFalse(self.driver.find_element(By.ID, 'app').is_displayed())
            self.assertTrue(self.driver.find_element(By.ID, 'summary').is_displayed())
            self.driver.save_screenshot(f'{ARTEFACTS}/page-no-script.png')
        finally:
            self.driver.execute_cdp_cmd('Emulation.setScriptExecutionDisabled', {'value': False})


if __name__ == '__main__':
    unittest.main(verbosity=2)
