// The browser half of scripts/look-road: headless Chromium (Debian's
// chromium, through the playwright-core of server/front/browser) opens an
// entry page and saves a picture of the whole page.
//   node look_page.mjs URL PNG
// Exit status 0 when the picture is saved, 1 with the failure on standard
// error, 77 when chromium is not installed.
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
const require = createRequire(path.join(here, '../server/front/browser/package.json'));
const { chromium } = require('playwright-core');

const [url, png] = process.argv.slice(2);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kel-road-browser-'));
let context = null;
let code = 0;
try {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    viewport: { width: 1000, height: 700 },
    args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    timeout: 60000,
  });
  const page = context.pages()[0] || await context.newPage();
  page.setDefaultTimeout(30000);
  const first = await page.goto(url);
  if (first.status() !== 200) throw new Error(`GET answered ${first.status()}`);
  await page.screenshot({ path: png, fullPage: true });
} catch (e) {
  console.error(`look_page: ${e.message}`);
  code = 1;
} finally {
  if (context) await context.close().catch(() => {});
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(code);
