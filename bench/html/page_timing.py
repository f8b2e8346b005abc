#!/usr/bin/python3
"""The roster page in headless chromium: from the start of loading to the
rows shown (the page's 'rows-shown' mark, set just before the first paint
of the list), and the time one search keystroke takes to filter and draw the
rows (input event to layout done), typed one character at a time once the
page's search texts are made.

    page_timing.py PAGE [LOADS]

Prints one line of JSON with the medians in milliseconds and every run.
"""
import json
import os
import statistics
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

page = os.path.abspath(sys.argv[1])
loads = int(sys.argv[2]) if len(sys.argv) > 2 else 3
options = webdriver.ChromeOptions()
options.binary_location = '/usr/bin/chromium'
for a in ['--headless=new', '--disable-gpu', '--disable-dev-shm-usage', '--window-size=1280,900']:
    options.add_argument(a)
if os.geteuid() == 0:
    options.add_argument('--no-sandbox')
driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
driver.set_page_load_timeout(120)
KEYSTROKE = '''
    const box = document.getElementById('search'), t0 = performance.now();
    box.value += arguments[0];
    box.dispatchEvent(new Event('input'));
    document.getElementById('rows').getBoundingClientRect();
    document.body.offsetHeight;
    return [performance.now() - t0, document.getElementById('count').textContent];
'''
try:
    shown, keys, counts = [], [], []
    for _ in range(loads):
        driver.get('file://' + page)
        WebDriverWait(driver, 120, poll_frequency=0.05).until(
            lambda d: d.execute_script("return performance.getEntriesByName('search-ready').length") > 0)
        shown.append(driver.execute_script("return performance.getEntriesByName('rows-shown')[0].startTime"))
        for word in ['hopper ', 'up']:
            for ch in word:
                ms, count = driver.execute_script(KEYSTROKE, ch)
                keys.append(ms)
                counts.append(count)
    print(json.dumps({'shown_ms': statistics.median(shown), 'keystroke_ms': statistics.median(keys),
                      'keystroke_max_ms': max(keys), 'shown_runs': shown, 'last_count': counts[-1]}))
finally:
    driver.quit()
