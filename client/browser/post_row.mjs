// The browser half of the record client's end-to-end test: headless Chromium
// (Debian's chromium, through the playwright-core of server/front/browser)
// opens an entry page, fills fields, ticks check boxes, presses a button and
// prints the status line of the page the post leads to; with PNG it also
// saves a picture of that whole page there.
//   node post_row.mjs URL FIELDS BUTTON [PNG]
// FIELDS is a JSON object: field name -> text (a select takes the choice of
// that text), or true for a check box to tick. Exit status 0 with the status
// line on standard output, 1 with the failure on standard error, 77 when
// chromium is not installed.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const chromiumPath = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
if (!chromiumPath) {
  console.error('SKIP: Debian chromium is not installed (scripts/deps installs it)');
  process.exit(77);
}
const require = createRequire(path.join(here, '../../server/front/browser/package.json'));
const { chromium } = require('playwright-core');

const [url, fieldsText, button, png] = process.argv.slice(2);
const fields = JSON.parse(fieldsText);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kel-merrow-browser-'));
let context = null;
let code = 0;
try {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    timeout: 60000,
  });
  const page = context.pages()[0] || await context.newPage();
  page.setDefaultTimeout(30000);
  const first = await page.goto(url);
  if (first.status() !== 200) throw new Error(`GET answered ${first.status()}`);
  for (const [name, value] of Object.entries(fields)) {
    const field = page.locator(`[name="${name}"]`);
    if (await field.count() !== 1) throw new Error(`the page has no field ${name}`);
    if (value === true) await field.check();
    else if (await field.evaluate((e) => e.tagName) === 'SELECT') await field.selectOption(value);
    else await field.fill(value);
  }
  await Promise.all([page.waitForNavigation(), page.click(`[name="${button}"]`)]);
  console.log((await page.locator('p.status').textContent()).trim());
  if (png) await page.screenshot({ path: png, fullPage: true });
} catch (e) {
  console.error(`post_row: ${e.message}`);
  code = 1;
} finally {
  if (context) await context.close().catch(() => {});
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(code);
