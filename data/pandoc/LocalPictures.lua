-- Keeps the document converter inside the book it converts: a picture whose source names a
-- place outside the book (an address with a scheme such as http: or file:, an absolute path,
-- or a path through a parent folder "..") is replaced by its description, so converting a
-- book never fetches from the network and never copies a local file into the result.

local function decoded(source)
  return (source:gsub('%%(%x%x)', function(hex)
    return string.char(tonumber(hex, 16))
  end))
end

local function outside(source)
  for _, path in ipairs({ source, decoded(source) }) do
    -- a scheme ("http:", "file:") or a drive letter ("C:"); a picture carried in its own
    -- "data:" address is already inside the book
    local scheme = path:match('^%s*(%a[%w+.-]*):')
    if scheme and scheme:lower() ~= 'data' then
      return true
    end
    -- an absolute path, or a network path
    if path:match('^%s*[/\\]') then
      return true
    end
    for part in path:gmatch('[^/\\]+') do
      -- a parent folder, or a scheme further in ("text/http://host/...")
      if part == '..' or part:match('^%a[%w+.-]*:$') then
        return true
      end
    end
  end
  return false
end

function Image(image)
  if not outside(image.src) then
    return nil
  end
  if #image.caption > 0 then
    return image.caption
  end
  if image.title ~= '' then
    return pandoc.Str(image.title)
  end
  return {}
end
