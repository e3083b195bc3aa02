# Helpers shared by the model scripts, run inside Blender (blender -b --python <script>).
# Scripts work in the game's frame: x right, y up, z forward, metres, the car's origin on the
# ground; `b()` turns a point into Blender's (z up, the model's front towards -Y), which the glTF
# exporter turns into glTF's (y up, front +Z) and the game's loader into its own.
import bpy
import bmesh


def b(x, y, z):
    return (-x, -z, y)


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def material(name, rgb_hex):
    """A material whose glTF base colour is the hex colour as written (0xRRGGBB / 255)."""
    m = bpy.data.materials.get(name) or bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    r, g, bl = ((rgb_hex >> 16) & 255) / 255, ((rgb_hex >> 8) & 255) / 255, (rgb_hex & 255) / 255
    bsdf.inputs["Base Color"].default_value = (r, g, bl, 1.0)
    bsdf.inputs["Roughness"].default_value = 0.5
    return m


def mesh_object(name, build, mat, bevel=0.0, segments=2, location=(0, 0, 0), parent=None):
    """An object whose mesh `build(bm)` fills (points in the game's frame, relative to
    `location`), with one material and optionally bevelled edges."""
    me = bpy.data.meshes.new(name)
    bm = bmesh.new()
    build(bm)
    bm.normal_update()
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    bm.to_mesh(me)
    bm.free()
    o = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(o)
    o.location = b(*location)
    o.data.materials.append(mat)
    if parent is not None:
        o.parent = parent
    if bevel > 0:
        mod = o.modifiers.new("Bevel", "BEVEL")
        mod.width = bevel
        mod.segments = segments
        mod.limit_method = "ANGLE"
    return o


def prism(profile, x0, x1):
    """A solid from a side profile [(z, y), ...] (anticlockwise seen from +x) between x0 and x1."""
    def build(bm):
        left = [bm.verts.new(b(x0, y, z)) for z, y in profile]
        right = [bm.verts.new(b(x1, y, z)) for z, y in profile]
        bm.faces.new(left)
        bm.faces.new(list(reversed(right)))
        n = len(profile)
        for i in range(n):
            j = (i + 1) % n
            bm.faces.new([left[i], right[i], right[j], left[j]])
    return build


def box(cx, cy, cz, sx, sy, sz):
    """A box centred on (cx, cy, cz) of size (sx, sy, sz)."""
    z0, z1, y0, y1 = cz - sz / 2, cz + sz / 2, cy - sy / 2, cy + sy / 2
    return prism([(z0, y0), (z1, y0), (z1, y1), (z0, y1)], cx - sx / 2, cx + sx / 2)


def cylinder_x(radius, width, segments=16, cx=0.0):
    """A cylinder along x centred on the origin (a wheel's tyre or hub)."""
    import math
    profile = [(radius * math.cos(2 * math.pi * i / segments),
                radius * math.sin(2 * math.pi * i / segments)) for i in range(segments)]
    return prism(profile, cx - width / 2, cx + width / 2)


def empty(name, location, parent=None):
    o = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(o)
    o.location = b(*location)
    if parent is not None:
        o.parent = parent
    return o


def export(path, animations=True):
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True,
                              export_yup=True, export_texcoords=True, export_normals=True,
                              export_colors=False, export_animations=animations,
                              export_optimize_animation_size=True,
                              export_cameras=False, export_lights=False)
