// The browser test of the demo site: a fresh system root made by make-site,
// served by lighttpd on a free loopback port, driven by headless Chromium
// (Debian's chromium) through playwright-core. It opens the sample entry
// "Order", is sent to its entrance and logs in with the owner's first ID,
// fills a record's row, registers it as a new record, changes it and
// deletes it, and checks each step in the re-rendered list and in the data
// file. Then what a visitor meets: stored markup shown as text, Enter and a
// reload that write nothing, the visitor's form "Inquiry" behind "/", a
// page of another origin whose form posts a delete to Order (refused). Then
// it opens the sample board "Talk", starts a thread, replies to another one
// and sees the thread list follow the activity, checking the board files.
// Then on a phone-sized window (390 x 844): the Inquiry form within the
// width, a character without a Shift_JIS form refused by name with the
// typed values kept, the Order list scrolling in its box under headings that
// line up, the board's refusals keeping the typed text; screenshots of these
// pages go to BINDIR/../look. Then the buttons of "OrderSearch": a search,
// a sorted list, a call-up then a change, a confirmation then a register;
// and an upload to a test entry. Last it logs out, and Order sends it to the entrance again.
//   node demo_test.mjs BINDIR [SCREENSHOT]
// Exit status 0 passed, 1 failed, 77 skipped (no chromium installed).
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const binDir = path.resolve(process.argv[2] || path.join(here, '../../../build/bin'));
const screenshot = process.argv[3] || '';
const chromiumPath = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
if (!chromiumPath) {
  console.log('SKIP: Debian chromium is not installed (scripts/deps installs it)');
  process.exit(77);
}
const { chromium } = await import('playwright-core');

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'kel-browser-'));
const root = path.join(tmp, 'root');
let server = null;
let context = null;

function fail(message) {
  throw new Error(message);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const ok = await new Promise((resolve) => {
      const c = net.connect(port, '127.0.0.1', () => { c.end(); resolve(true); });
      c.once('error', () => resolve(false));
    });
    if (ok) return true;
    if (server.exitCode !== null) return false;
    await new Promise((r) => setTimeout(r, 100));
  }
  return false;
}

// Starts lighttpd on a free port (a few tries, in case another process takes
// the port first); returns the port.
async function startServer() {
  for (let attempt = 0; attempt < 3; ++attempt) {
    const port = await freePort();
    const conf = path.join(root, 'Home', 'lighttpd.conf');
    const r = spawnSync(path.join(here, '../site/lighttpd-conf'), [root, String(port)], { encoding: 'utf8' });
    if (r.status !== 0) fail(`lighttpd-conf failed: ${r.stderr}`);
    fs.writeFileSync(conf, r.stdout);
    // A process group of its own: lighttpd signals its whole group when it stops.
    server = spawn('lighttpd', ['-D', '-f', conf], { stdio: ['ignore', 'inherit', 'inherit'], detached: true });
    if (await waitForPort(port, 10000)) return port;
    if (server.exitCode === null) server.kill('SIGKILL');
  }
  fail('lighttpd did not start');
}

const decoder = new TextDecoder('shift_jis');
const dataFile = path.join(root, 'User', 'Guest', 'Data', 'Order.dat');
const dataLines = () => decoder.decode(fs.readFileSync(dataFile)).split('\r\n').filter((l) => l !== '');

async function main() {
  const r = spawnSync(path.join(here, '../site/make-site'), [root, binDir], { encoding: 'utf8' });
  if (r.status !== 0) fail(`make-site failed: ${r.stderr}`);
  const id = spawnSync(path.join(root, 'Home', 'MordauntId'), ['--first', path.join(root, 'Home'), 'Guest', 'Order', 'owner'],
    { encoding: 'utf8' });
  const password = id.stdout.trim();
  if (id.status !== 0 || !password) fail(`MordauntId failed: ${id.stderr}`);
  const port = await startServer();
  await userFiles(port);
  const url = `http://127.0.0.1:${port}/bn/Mordaunt.exe?Parm=Guest!Order`;

  context = await chromium.launchPersistentContext(path.join(tmp, 'profile'), {
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    timeout: 60000,
  });
  const page = context.pages()[0] || await context.newPage();
  page.setDefaultTimeout(30000);

  // Order is the owner's: a visitor meets its entrance, and a wrong password
  // opens nothing.
  const entrance = await page.goto(url);
  if (entrance.status() !== 200 || !page.url().endsWith('Parm=Guest!Ninshou&Back=Order')) fail(`Order went to ${page.url()}`);
  if (await page.locator('[name^="REC:"]').count() !== 0) fail('the entrance shows records');
  await page.fill('[name="ID"]', 'owner');
  await page.fill('[name="PASS"]', 'wrong');
  await Promise.all([page.waitForNavigation(), page.click('[name="Login"]')]);
  if (!(await page.locator('p.status').textContent()).includes('パスワードが違います')) fail('a wrong password was not refused');
  await page.fill('[name="ID"]', 'owner');
  await page.fill('[name="PASS"]', password);
  await Promise.all([page.waitForNavigation(), page.click('[name="Login"]')]);

  // The sample entry: a row per record, each with its fields and buttons,
  // the goods from the data file and the calculated total (quantity x unit
  // price); the order number links to the board.
  const first = await page.goto(url);
  if (first.status() !== 200 || page.url() !== url) fail(`GET after the login: ${first.status()} ${page.url()}`);
  if (!/Shift_JIS/i.test(first.headers()['content-type'] || '')) fail('the page is not Shift_JIS');
  if (await page.locator('form[method=post]:not([action])').count() !== 1) fail('the page has no form');
  for (const name of ['REC:4-0001', 'REC:4-0002', 'REC:5-0001', 'Submit:10-0001', 'Submit:11-0002', 'Submit:12-0002']) {
    if (await page.locator(`[name="${name}"]`).count() !== 1) fail(`the list has no field ${name}`);
  }
  const goods = await page.locator('[name="REC:5-0002"] option').allTextContents();
  if (goods.map((g) => g.trim()).join(',') !== 'りんご,みかん,ぶどう,なし,もも') fail(`goods: ${goods}`);
  if (await page.inputValue('[name="REC:5-0002"]') !== 'みかん') fail('the select does not show the stored goods');
  const total = (n) => page.locator('b', { hasText: new RegExp(`^${n}$`) }).count();
  if (await total(360) !== 1 || await total(400) !== 1) fail('the list does not show the totals 360 and 400');
  if (await page.locator('a[href$="Parm=Guest!TalkInfo"]', { hasText: 'No.0001' }).count() !== 1) fail('no link to the board');

  if (await page.inputValue('[name="REC:4-0001"]') !== '山田太郎') fail('the list does not show row 0001\'s name');

  // Register: a row's values, edited, become a new record.
  await page.fill('[name="REC:4-0001"]', '鈴木一郎');
  await page.selectOption('[name="REC:5-0001"]', 'ぶどう');
  await page.fill('[name="REC:6-0001"]', '12');
  await page.fill('[name="REC:7-0001"]', '250');
  await page.fill('[name="REC:9-0001"]', '玄関前に\n置いてください');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:10-0001"]')]);
  const status1 = await page.locator('p.status').textContent();
  if (!status1.includes('登録完了')) fail(`register: ${status1}`);
  let lines = dataLines();
  if (!lines.includes('0003\t鈴木一郎\tぶどう\t12\t250\t玄関前に<BR>置いてください')) fail(`register: data file ${JSON.stringify(lines)}`);
  if (await page.locator('[name="REC:4-0003"]').count() !== 1) fail('register: no row 0003 in the list');
  if (await page.inputValue('[name="REC:4-0003"]') !== '鈴木一郎') fail('register: row 0003 does not show the name');
  if (await total(3000) !== 1) fail('register: row 0003 does not show its total 3000');
  if (screenshot) await page.screenshot({ path: screenshot, fullPage: true });

  // Change: the record's row, one field changed, the rest kept.
  await page.fill('[name="REC:6-0003"]', '20');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:11-0003"]')]);
  const status2 = await page.locator('p.status').textContent();
  if (!status2.includes('変更完了')) fail(`change: ${status2}`);
  lines = dataLines();
  if (!lines.includes('0003\t鈴木一郎\tぶどう\t20\t250\t玄関前に<BR>置いてください')) fail(`change: data file ${JSON.stringify(lines)}`);
  if (await page.inputValue('[name="REC:6-0003"]') !== '20') fail('change: row 0003 does not show the new quantity');
  if (await total(5000) !== 1) fail('change: row 0003 does not show its new total 5000');

  // Delete.
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:12-0003"]')]);
  const status3 = await page.locator('p.status').textContent();
  if (!status3.includes('削除完了')) fail(`delete: ${status3}`);
  if (dataLines().some((l) => l.startsWith('0003\t'))) fail('delete: record 0003 is still in the data file');
  if (await page.locator('[name="REC:4-0003"]').count() !== 0) fail('delete: row 0003 is still listed');
  if (dataLines().length !== 2) fail('delete: the other records changed');

  await visitors(page, port, url);
  await crossSite(page, url);
  await board(page, port);
  await phone(page, port, url);

  await buttons(page, port);
  await upload(page, port);

  // Log-out: Order sends the browser to its entrance again.
  await page.goto(url);
  await Promise.all([page.waitForNavigation(), page.click('[name="Logout"]')]);
  await page.goto(url);
  if (!page.url().endsWith('Parm=Guest!Ninshou&Back=Order')) fail(`after the log-out Order went to ${page.url()}`);
}

// The buttons of "OrderSearch" (the same records, behind the same login):
// a search, a sorted list with its footer sum, a call-up then a change, a
// confirmation then a register.
async function buttons(page, port) {
  fs.writeFileSync(dataFile, '0001\tYamada\t\t3\t120\t\r\n0002\tSato\t\t5\t80\t\r\n0003\tSuzuki\t\t4\t10\t\r\n');
  const url = `http://127.0.0.1:${port}/bn/Mordaunt.exe?Parm=Guest!OrderSearch`;
  const listed = async () => (await page.locator('[name^="REC:4-"]').evaluateAll((els) => els.map((e) => e.name))).join(' ');
  await page.goto(url);
  if (await listed() !== 'REC:4-0001 REC:4-0002 REC:4-0003') fail(`OrderSearch lists ${await listed()}`);
  // Search: the word typed into a row's search field filters the list.
  await page.fill('[name="REC:14-0001"]', 'sato');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:21-0001"]')]);
  if (await listed() !== 'REC:4-0002') fail(`search: ${await listed()}`);
  // Sorted list by name, the quantities summed in the footer.
  await page.check('[name="REC:18"][value="お名前順"]');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:22-0002"]')]);
  if (await listed() !== 'REC:4-0002 REC:4-0003 REC:4-0001') fail(`sorted list: ${await listed()}`);
  if (await page.locator('th', { hasText: '計12' }).count() !== 1) fail('sorted list: no footer sum 12');
  // Call-up, then change the called record.
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:23-0003"]')]);
  if (await page.inputValue('[name="Text:4"]') !== 'Suzuki') fail('call-up: the form does not hold record 0003');
  await page.fill('[name="Text:4"]', 'Suzuki Jiro');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:11"]')]);
  if (!(await page.locator('p.status').textContent()).includes('変更完了')) fail('call-up: the change was not made');
  // The goods select offers no empty choice: the first is posted.
  if (!dataLines().includes('0003\tSuzuki Jiro\tりんご\t4\t10\t')) fail(`call-up: data file ${JSON.stringify(dataLines())}`);
  // Confirm a row's values, then register them.
  await page.fill('[name="REC:4-0001"]', 'Mori');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:24-0001"]')]);
  if (await page.locator('td', { hasText: 'Mori' }).count() !== 1) fail('confirm: the values are not shown');
  if (dataLines().length !== 3) fail('confirm: something was written');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:10"]')]);
  if (!(await page.locator('p.status').textContent()).includes('登録完了')) fail('confirm: the register was not made');
  if (!dataLines().includes('0004\tMori\tりんご\t3\t120\t')) fail(`confirm: data file ${JSON.stringify(dataLines())}`);
}

// An upload: the test's entry "Photo" (testdata/upload) takes a picture
// with a title; the file is stored under a safe name in the user's Images
// folder and the record holds that name.
async function upload(page, port) {
  for (const ext of ['.ess', '.ent', '.ext']) {
    fs.copyFileSync(path.join(here, '../testdata/upload/Photo' + ext), path.join(root, 'User', 'Guest', 'Entry', 'Photo' + ext));
  }
  fs.writeFileSync(path.join(root, 'User', 'Guest', 'Data', 'Photo.dat'), '');
  await page.goto(`http://127.0.0.1:${port}/bn/Mordaunt.exe?Parm=Guest!Photo`);
  const png = Buffer.from('89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8ffff3f0005fe02fea7d6a4f30000000049454e44ae426082', 'hex');
  await page.fill('[name="Text:2"]', 'sea');
  await page.setInputFiles('[name="Text:3"]', { name: 'my photo.png', mimeType: 'image/png', buffer: png });
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:4"]')]);
  if (!(await page.locator('p.status').textContent()).includes('登録完了')) fail('upload: no receipt');
  const stored = path.join(root, 'User', 'Guest', 'Images', 'my_photo.png');
  if (!fs.existsSync(stored) || !fs.readFileSync(stored).equals(png)) fail('upload: the file is not stored as sent');
  const data = decoder.decode(fs.readFileSync(path.join(root, 'User', 'Guest', 'Data', 'Photo.dat')));
  if (data !== '0001\tsea\tmy_photo.png\r\n') fail(`upload: data file ${JSON.stringify(data)}`);
}

// A page of another origin (another port) whose form posts a delete to
// Order as the page opens: refused, nothing deleted.
async function crossSite(page, url) {
  const before = dataLines();
  const http = await import('node:http');
  const other = http.createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end(`<form method=post action="${url}"><input name="Submit:12-0001" value="x">` +
      '<input name="Token" value="00000001aaaaaaaaaaaaaaaaaaaaaaaa"></form><script>document.forms[0].submit()</script>');
  });
  const port = await new Promise((resolve) => other.listen(0, '127.0.0.1', () => resolve(other.address().port)));
  try {
    const answer = page.waitForResponse((r) => r.url() === url && r.request().method() === 'POST');
    await page.goto(`http://localhost:${port}/`);
    const status = (await answer).status();
    if (status !== 403) fail(`a post from another origin answered ${status}`);
  } finally {
    other.close();
  }
  if (JSON.stringify(dataLines()) !== JSON.stringify(before)) fail('a post from another origin changed the data file');
}

// What a visitor meets: stored markup arrives as text and cannot act for
// another visitor; Enter in a field submits nothing; a reload after a
// register registers nothing; the visitor's form "Inquiry" behind "/".
async function visitors(page, port, url) {
  if (await page.locator('meta[name="viewport"]').count() !== 1) fail('no viewport line');
  const planted = '<input type=hidden name="Submit:12-0002" value="x">';
  const closer = '</TextArea></form><form>';
  fs.writeFileSync(dataFile, Buffer.from(`0001\ta\t\t${planted}\t10\t${closer}\r\n0002\tb\t\t2\t10\t\r\n`, 'latin1'));
  await page.goto(url);
  if (await page.locator('[name="Submit:12-0002"]').count() !== 1) fail('a stored control became a control');
  if (await page.inputValue('[name="REC:6-0001"]') !== planted) fail('the stored control is not shown as text');
  if (await page.inputValue('[name="REC:9-0001"]') !== closer) fail('the stored end tags are not shown as text');
  if (await page.locator('form:not([action])').count() !== 1) fail('a stored tag made another form');
  // Another visitor changes their own row: that row alone changes.
  await page.fill('[name="REC:4-0002"]', 'B');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:11-0002"]')]);
  let lines = dataLines();
  if (lines.length !== 2 || lines[0] !== `0001\ta\t\t${planted}\t10\t${closer}` || lines[1] !== '0002\tB\tりんご\t2\t10\t') {
    fail(`change beside a stored control: ${JSON.stringify(lines)}`);
  }
  // Another writer changes row 0002 after this page was made: the change
  // from this page is refused (409) and the page shows the row as it is now.
  const edited = `0001\ta\t\t${planted}\t10\t${closer}\r\n0002\tby another\tりんご\t2\t10\t\r\n`;
  fs.writeFileSync(dataFile, Buffer.from(edited.replace('りんご', '\x82\xe8\x82\xf1\x82\xb2'), 'latin1'));
  await page.fill('[name="REC:4-0002"]', 'stale');
  const [stale] = await Promise.all([page.waitForNavigation(), page.click('[name="Submit:11-0002"]')]);
  if (stale.status() !== 409) fail(`a change from an older page answered ${stale.status()}`);
  if (!(await page.locator('p.status').textContent()).includes('このページを開いた後に変更')) fail('409: no message');
  if (await page.inputValue('[name="REC:4-0002"]') !== 'by another') fail('409: the row is not shown as stored now');
  if (dataLines()[1] !== '0002\tby another\tりんご\t2\t10\t') fail(`409: data file ${JSON.stringify(dataLines())}`);
  await page.fill('[name="REC:4-0002"]', 'B');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:11-0002"]')]);
  lines = dataLines();
  if (lines[1] !== '0002\tB\tりんご\t2\t10\t') fail(`change after the 409 page: ${JSON.stringify(lines)}`);
  // Enter in a field: the invisible default button is disabled, no submit.
  await page.evaluate(() => {
    window.submitted = false;
    document.forms[0].addEventListener('submit', () => { window.submitted = true; });
  });
  await page.fill('[name="REC:4-0001"]', 'Enter');
  await page.press('[name="REC:4-0001"]', 'Enter');
  if (await page.evaluate(() => window.submitted)) fail('Enter in a field submitted the form');
  if (dataLines().length !== 2) fail('Enter in a field wrote a record');
  // A register, then a reload: the reload fetches the page again, no post.
  await page.fill('[name="REC:4-0002"]', 'C');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:10-0002"]')]);
  if (!(await page.locator('p.status').textContent()).includes('登録完了 : No.0003')) fail('register: no key shown');
  await page.reload();
  lines = dataLines();
  if (lines.length !== 3) fail(`a reload registered again: ${JSON.stringify(lines)}`);

  // The visitor's form: a blank form, the new key after registering.
  const inquiryFile = path.join(root, 'User', 'Guest', 'Data', 'Inquiry.dat');
  const home = await page.goto(`http://127.0.0.1:${port}/`);
  if (!page.url().endsWith('Parm=Guest!Inquiry') || home.status() !== 200) fail(`"/" went to ${page.url()}`);
  if (await page.locator('[name^="REC:"]').count() !== 0) fail('the visitor\'s form lists records');
  await page.fill('[name="Text:4"]', '高橋');
  await page.fill('[name="Memo:9"]', '在庫はありますか');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:10"]')]);
  const told = await page.locator('p.status').textContent();
  if (!told.includes('登録完了 : No.0001')) fail(`inquiry: ${told}`);
  if (await page.locator('[name^="REC:"]').count() !== 0) fail('the visitor\'s form lists records after registering');
  const inquiries = decoder.decode(fs.readFileSync(inquiryFile)).split('\r\n').filter((l) => l !== '');
  if (inquiries.length !== 1 || !inquiries[0].startsWith('0001\t高橋\t')) fail(`inquiry: ${JSON.stringify(inquiries)}`);
}

// Below the user folders only the pictures and the pages of a user's Images
// and HTML folders are served.
async function userFiles(port) {
  const guest = path.join(root, 'User', 'Guest');
  fs.writeFileSync(path.join(guest, 'HTML', 'a.htm'), '<p>page a</p>');
  fs.mkdirSync(path.join(guest, 'HTML', 'sub'), { recursive: true });
  fs.writeFileSync(path.join(guest, 'HTML', 'sub', 'b.htm'), '<p>page b</p>');
  const get = async (p) => {
    const r = await fetch(`http://127.0.0.1:${port}${p}`);
    return { status: r.status, text: await r.text() };
  };
  const page = await get('/Usr/Guest/HTML/a.htm');
  if (page.status !== 200 || page.text !== '<p>page a</p>') fail(`/Usr/Guest/HTML/a.htm answered ${page.status}`);
  for (const refused of ['/Usr/Guest/Data/Order.dat', '/Usr/Guest/HTML/sub/b.htm', '/Usr/Guest/Entry/Order.ent']) {
    const r = await get(refused);
    if (r.status !== 403) fail(`${refused} answered ${r.status}`);
  }
}

// The sample board: Ferrant's thread list, a new thread and a reply.
async function board(page, port) {
  const dataDir = path.join(root, 'User', 'Guest', 'Data');
  const lines = (name) => decoder.decode(fs.readFileSync(path.join(dataDir, name))).split('\r\n').filter((l) => l !== '');
  // The sample threads an hour or two old, thread 2 the newer.
  const now = Date.now() / 1000;
  fs.utimesSync(path.join(dataDir, 'Talk0001.dat'), now - 7200, now - 7200);
  fs.utimesSync(path.join(dataDir, 'Talk0002.dat'), now - 3600, now - 3600);
  const rows = () => page.locator('a[href*="Val=DATA!Talk"]')
    .evaluateAll((links) => links.map((a) => a.getAttribute('href').slice(-4)).join(','));

  const listed = await page.goto(`http://127.0.0.1:${port}/bn/Mordaunt.exe?Parm=Guest!TalkInfo`);
  if (listed.status() !== 200) fail(`board: GET answered ${listed.status()}`);
  if (await rows() !== '0002,0001') fail(`board: rows ${await rows()}`);

  await page.fill('[name="Title"]', 'ブラウザから');
  await page.fill('[name="Name"]', '佐藤');
  await page.fill('[name="Body"]', '一行目\n二行目');
  await Promise.all([page.waitForNavigation(), page.click('[name="Post"]')]);
  const made = await page.locator('p.status').textContent();
  if (!made.includes('スレッドを作りました: 0003')) fail(`new thread: ${made}`);
  if (await rows() !== '0003,0002,0001') fail(`new thread: rows ${await rows()}`);
  const thread3 = lines('Talk0003.dat');
  if (thread3.length !== 1 || !thread3[0].startsWith('0001\t0\t') ||
      !thread3[0].includes('\t0003\tブラウザから\t佐藤\t一行目<BR>二行目\t')) fail(`new thread: file ${JSON.stringify(thread3)}`);
  if (!lines('Talk.dat').includes('0003\tブラウザから\t佐藤')) fail(`new thread: index ${JSON.stringify(lines('Talk.dat'))}`);

  // A reply to thread 1 from its page.
  await Promise.all([page.waitForNavigation(), page.click('a[href$="Val=DATA!Talk0001"]')]);
  if (await page.locator('h1').textContent() !== 'ようこそ') fail('thread page: no title');
  await page.fill('[name="Name"]', '鈴木');
  await page.fill('[name="Body"]', 'こんにちは');
  await Promise.all([page.waitForNavigation(), page.click('[name="Post"]')]);
  const replied = await page.locator('p.status').textContent();
  if (!replied.includes('返信しました')) fail(`reply: ${replied}`);
  if (await page.locator('dl.posts dd').count() !== 2) fail('reply: the thread page does not show two posts');
  const thread1 = lines('Talk0001.dat');
  if (thread1.length !== 2 || !thread1[1].startsWith('0002\t0001\t') || !thread1[1].includes('\t鈴木\tこんにちは\t')) {
    fail(`reply: thread file ${JSON.stringify(thread1)}`);
  }

  // The list follows the activity; the post file holds every post once,
  // re-sorted: the two recent threads before thread 2.
  await Promise.all([page.waitForNavigation(), page.click('text=スレッド一覧')]);
  if (await rows() !== '0001,0003,0002') fail(`after the reply: rows ${await rows()}`);
  const posts = lines('Talk.posts').map((l) => l.split('\t').slice(0, 2).join('/'));
  if ([...posts].sort().join(',') !== '0001/0,0002/0,0003/0002,0004/0,0005/0001' ||
      posts.slice(3).join(',') !== '0002/0,0003/0002') fail(`post file: ${posts.join(',')}`);

  // A stored name of a lone lead byte before markup stays text on the
  // thread page: no element is made, no script runs.
  const attack = Buffer.concat([Buffer.from([0x82]), Buffer.from('<img src=x onerror="window.ran=1">')]);
  const thread2 = fs.readFileSync(path.join(dataDir, 'Talk0002.dat'));
  const fields = thread2.subarray(0, thread2.indexOf(0x0d)).toString('latin1').split('\t');
  fields[5] = attack.toString('latin1');
  fs.writeFileSync(path.join(dataDir, 'Talk0002.dat'),
    Buffer.concat([Buffer.from(fields.join('\t'), 'latin1'), thread2.subarray(thread2.indexOf(0x0d))]));
  await page.goto(`http://127.0.0.1:${port}/bn/Mordaunt.exe?Parm=Guest!TalkInfo&Val=DATA!Talk0002`);
  if (await page.locator('dl.posts img').count() !== 0 || await page.evaluate(() => window.ran === 1)) {
    fail('a lead byte before "<" let markup into the thread page');
  }
  if (!(await page.locator('dl.posts dt').first().textContent()).includes('<img src=x')) fail('the planted name is not shown as text');
}

// The pages on a phone-sized window.
async function phone(page, port, url) {
  const look = path.join(binDir, '..', 'look');
  fs.mkdirSync(look, { recursive: true });
  await page.setViewportSize({ width: 390, height: 844 });
  const width = 390;
  const pageWidth = () => page.evaluate(() => document.documentElement.scrollWidth);
  const within = async (selector) => {
    const box = await page.locator(selector).boundingBox();
    if (!box || box.x < 0 || box.x + box.width > width) fail(`${selector} is not within the window: ${JSON.stringify(box)}`);
  };

  // The visitor's form: every field and 登録 within the width, each field
  // named by its heading.
  const inquiryFile = path.join(root, 'User', 'Guest', 'Data', 'Inquiry.dat');
  const inquiries = () => decoder.decode(fs.readFileSync(inquiryFile)).split('\r\n').filter((l) => l !== '');
  await page.goto(`http://127.0.0.1:${port}/`);
  if (await pageWidth() > width) fail(`the Inquiry form is ${await pageWidth()} pixels wide`);
  for (const name of ['Text:4', 'Select:5', 'Text:6', 'Text:7', 'Memo:9', 'Submit:10']) await within(`[name="${name}"]`);
  for (const [label, name] of [['お名前', 'Text:4'], ['品名', 'Select:5'], ['数量', 'Text:6'], ['ご用件', 'Memo:9']]) {
    if (await page.getByLabel(label, { exact: true }).getAttribute('name') !== name) fail(`no field labelled ${label}`);
  }
  await page.screenshot({ path: path.join(look, 'inquiry-phone.png'), fullPage: true });

  // A character without a Shift_JIS form: named, the typed values kept,
  // nothing stored.
  const stored = inquiries().length;
  await page.fill('[name="Text:4"]', '高橋😀');
  await page.selectOption('[name="Select:5"]', 'なし');
  await page.fill('[name="Text:6"]', '2');
  await page.fill('[name="Memo:9"]', '在庫は\nありますか');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:10"]')]);
  const refusal = await page.locator('.errors').textContent();
  if (!refusal.includes('次の文字は使えません: 😀')) fail(`😀: ${refusal}`);
  if (await page.inputValue('[name="Text:4"]') !== '高橋' || await page.inputValue('[name="Select:5"]') !== 'なし' ||
      await page.inputValue('[name="Text:6"]') !== '2' || await page.inputValue('[name="Memo:9"]') !== '在庫は\nありますか') {
    fail('😀: the typed values are not kept');
  }
  if (inquiries().length !== stored) fail('😀: a record was stored');
  await page.screenshot({ path: path.join(look, 'inquiry-refused-phone.png'), fullPage: true });
  // Blanks and line breaks only are no inquiry.
  await page.fill('[name="Text:4"]', '　 ');
  await page.fill('[name="Text:6"]', '');
  await page.fill('[name="Memo:9"]', '\n\n');
  await Promise.all([page.waitForNavigation(), page.click('[name="Submit:10"]')]);
  if (!(await page.locator('.errors').textContent()).includes('何も入力されていません')) fail('a blank inquiry was not refused');
  if (inquiries().length !== stored) fail('a blank inquiry was stored');

  // The record list scrolls within its box; the page does not; each
  // heading stands over its column.
  await page.goto(url);
  if (await pageWidth() > width) fail(`the Order page is ${await pageWidth()} pixels wide`);
  const box = page.locator('.kel-box');
  if (!(await box.evaluate((b) => b.scrollWidth > b.clientWidth))) fail('the Order list does not scroll in its box');
  const left = (locator) => locator.evaluate((e) => e.getBoundingClientRect().left);
  const heading = page.locator('tr.kel-head td', { hasText: '数量' });
  const cell = page.locator('td:has(> [name="REC:6-0001"])');
  if (Math.abs(await left(heading) - await left(cell)) > 1) fail('the heading 数量 is not over its column');
  const labelled = await page.getByLabel('数量', { exact: true }).first().getAttribute('name');
  if (labelled !== 'REC:6-0001') fail(`the list's fields are not labelled: ${labelled}`);
  await page.screenshot({ path: path.join(look, 'order-phone.png'), fullPage: true });

  // The board's refusals keep the typed text; Enter in the title posts
  // nothing.
  const thread = `http://127.0.0.1:${port}/bn/Mordaunt.exe?Parm=Guest!TalkInfo&Val=DATA!Talk0002`;
  const talk = path.join(root, 'User', 'Guest', 'Data', 'Talk.posts');
  const posts = fs.readFileSync(talk);
  await page.goto(thread);
  const refuse = async (fill, told) => {
    await fill();
    const name = await page.inputValue('[name="Name"]'), body = await page.inputValue('[name="Body"]');
    const [answer] = await Promise.all([page.waitForNavigation(), page.click('[name="Post"]')]);
    if (answer.status() !== 200) fail(`board refusal "${told}" answered ${answer.status()}`);
    if (!(await page.locator('.errors, p.status').allTextContents()).join(' ').includes(told)) fail(`board: no "${told}"`);
    if (await page.inputValue('[name="Name"]') !== name || await page.inputValue('[name="Body"]') !== body.replace(/😀/g, '')) {
      fail(`board refusal "${told}": the typed text is not kept`);
    }
    if (page.url().includes('Val=DATA') && await page.locator('a', { hasText: 'スレッド一覧' }).count() !== 1) {
      fail(`board refusal "${told}": no link to the board`);
    }
  };
  await refuse(async () => { await page.fill('[name="Name"]', '鈴木'); await page.fill('[name="Body"]', ' \n　\n'); }, '本文がありません');
  await refuse(async () => { await page.fill('[name="Body"]', 'あ'.repeat(8200)); }, '投稿が長すぎます');
  await refuse(async () => { await page.fill('[name="Body"]', '絵文字😀です'); }, '次の文字は使えません: 😀');
  await refuse(async () => {
    await page.fill('[name="Body"]', '古いフォームから');
    await page.locator('[name="Token"]').evaluate((t) => { t.value = '00000001aaaaaaaaaaaaaaaaaaaaaaaa'; });
  }, 'この投稿は受け付けられません');
  await within('[name="Body"]');
  await within('[name="Post"]');
  await page.screenshot({ path: path.join(look, 'thread-phone.png'), fullPage: true });
  const board = `http://127.0.0.1:${port}/bn/Mordaunt.exe?Parm=Guest!TalkInfo`;
  await page.goto(board);
  await page.fill('[name="Title"]', '題だけ');
  await page.evaluate(() => {
    window.submitted = false;
    document.forms[0].addEventListener('submit', () => { window.submitted = true; });
  });
  await page.press('[name="Title"]', 'Enter');
  if (await page.evaluate(() => window.submitted)) fail('Enter in the title posted');
  await refuse(async () => { await page.fill('[name="Body"]', '表題なし'); await page.fill('[name="Title"]', '  '); }, '表題がありません');
  if (await page.inputValue('[name="Title"]') !== '  ') fail('the typed title is not kept');
  if (!fs.readFileSync(talk).equals(posts)) fail('a refused post changed the board');
  await page.setViewportSize({ width: 1280, height: 800 });
}

let code = 0;
try {
  await main();
  console.log('browser test: passed');
} catch (e) {
  console.error(`browser test: FAILED: ${e.message}`);
  code = 1;
} finally {
  if (context) await context.close().catch(() => {});
  if (server && server.exitCode === null) {
    server.kill('SIGTERM');
    await new Promise((r) => { const t = setTimeout(() => { server.kill('SIGKILL'); r(); }, 5000); server.once('exit', () => { clearTimeout(t); r(); }); });
  }
  fs.rmSync(tmp, { recursive: true, force: true });
}
process.exit(code);
